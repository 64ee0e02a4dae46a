#pragma once

// How far a save or a load has got, shared between the thread that does it and the window
// that waits for it: which call the system has not answered yet, and whether the user has
// walked away from it.

#include <atomic>
#include <functional>
#include <stdexcept>

namespace pocken {

// What the work waits for, as the window's note tells it.
enum class FileCall {
  kQueued,  // an earlier save or load, not yet answered, runs before it
  kOpen,
  kLease,  // another program holds a lease on the file, which the system is breaking
  kRead,
  kWrite,
  kFlush,  // the written bytes on their way to the disk
};

// Thrown on the work's thread at its next call once the user has walked away from it, before
// it changed anything: whatever it made so far is undone as by any failure.
class WalkedAway : public std::runtime_error {
 public:
  WalkedAway() : std::runtime_error("The user stopped waiting for the file") {}
};

class FileProgress {
 public:
  // asking, where given, runs on the work's thread before each call; a test's hook.
  explicit FileProgress(std::function<void(FileCall)> asking = {}) : asking_(std::move(asking)) {}

  FileCall Call() const { return call_.load(); }

  // The user stops waiting. True where the work has not changed the file and never will;
  // false where a save has begun to change it (its rename or rewrite is under way), which
  // goes on to its end.
  bool WalkAway();

  // The work's side. Ask records the next call; both throw WalkedAway once the user walked
  // away. After BeginChange, the user's walking away no longer stops the work.
  void Ask(FileCall call);
  void BeginChange();

 private:
  enum class State { kRunning, kChanging, kLeft };

  std::function<void(FileCall)> asking_;
  std::atomic<FileCall> call_{FileCall::kQueued};
  std::atomic<State> state_{State::kRunning};
};

// While it lives, the file calls of this thread report to progress; without one they report
// to nobody and never stop.
class ReportingTo {
 public:
  explicit ReportingTo(FileProgress* progress);
  ~ReportingTo();
  ReportingTo(const ReportingTo&) = delete;
  ReportingTo& operator=(const ReportingTo&) = delete;

 private:
  FileProgress* outer_;
};

// The file calls' side: FileProgress::Ask and BeginChange of this thread's progress.
void Asking(FileCall call);
void BeginningToChange();

}  // namespace pocken
