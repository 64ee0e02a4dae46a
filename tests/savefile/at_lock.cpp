// Stands in for the C library's flock within the test program, and passes each call on.

#include "tests/savefile/at_lock.h"

#include <dlfcn.h>
#include <sys/file.h>

#include <utility>

namespace pocken::test_support {
namespace {

std::function<void()> pending;
int pendingTimes = 0;

}  // namespace

void AtLock(std::function<void()> action, int times) {
  pending = std::move(action);
  pendingTimes = times;
}

}  // namespace pocken::test_support

extern "C" int flock(int fd, int operation) {
  using pocken::test_support::pending;
  using pocken::test_support::pendingTimes;
  if (pendingTimes > 0) {
    --pendingTimes;
    pending();
  }
  using Flock = int (*)(int, int);
  static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
  return real(fd, operation);
}
