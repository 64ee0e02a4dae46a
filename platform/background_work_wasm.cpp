#include "platform/background_work.h"

#include <utility>

namespace pocken::platform {

void RunInBackground(QObject&, Work work, WorkDone done) {
  std::exception_ptr failure;
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  done(failure);
}

}  // namespace pocken::platform
