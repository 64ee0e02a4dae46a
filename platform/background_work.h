#pragma once

// Work that may wait on the system (a file system that blocks, a lease to be broken) runs
// away from the window's thread, so that the window keeps painting meanwhile.

#include <exception>
#include <functional>

class QObject;

namespace pocken::platform {

using Work = std::function<void()>;
// Runs with what work raised; null when it ran to its end.
using WorkDone = std::function<void(std::exception_ptr failure)>;

// Runs work on the one thread of the program's background work, after all work given
// before it, so that no two pieces of work use a file at once and a piece that waits on
// the system holds up no more than one thread. done then runs on receiver's thread, unless
// receiver is gone by then. Nothing waits for the work: a program that ends meanwhile ends
// it. In the browser, which has one thread, work runs at once and done right after it,
// before this returns.
void RunInBackground(QObject& receiver, Work work, WorkDone done);

}  // namespace pocken::platform
