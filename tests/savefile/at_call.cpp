// Stands in for the C library's fsync, ftruncate and close within the test program, and
// passes each call on.

#include "tests/savefile/at_call.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace pocken::test_support {
namespace {

struct Pending {
  Call call;
  std::function<bool(int)> picked;
  std::function<void()> action;
  int error;
};

std::optional<Pending> pending;

// The error that the call on fd fails with, 0 where it is made as usual; runs the action.
int Intercept(Call call, int fd) {
  if (!pending || pending->call != call || !pending->picked(fd)) return 0;
  const Pending now = *std::exchange(pending, std::nullopt);
  now.action();
  return now.error;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void AtCall(Call call, std::function<bool(int fd)> picked, std::function<void()> action,
            int error) {
  pending = Pending{call, std::move(picked), std::move(action), error};
}

bool IsFolder(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsTheSaveFile(int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat("Test.sav", &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace pocken::test_support

using pocken::test_support::Call;
using pocken::test_support::Intercept;
using pocken::test_support::Real;

extern "C" int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  if (const int error = Intercept(Call::kFsync, fd)) {
    errno = error;
    return -1;
  }
  return real(fd);
}

extern "C" int ftruncate(int fd, off_t length) {
  static const auto real = Real<int (*)(int, off_t)>("ftruncate");
  if (const int error = Intercept(Call::kFtruncate, fd)) {
    errno = error;
    return -1;
  }
  return real(fd, length);
}

extern "C" int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  const int error = Intercept(Call::kClose, fd);
  const int closed = real(fd);
  if (error == 0) return closed;
  errno = error;
  return -1;
}
