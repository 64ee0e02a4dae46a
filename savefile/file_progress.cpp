#include "savefile/file_progress.h"

namespace pocken {
namespace {

thread_local FileProgress* current = nullptr;

}  // namespace

bool FileProgress::WalkAway() {
  State running = State::kRunning;
  return state_.compare_exchange_strong(running, State::kLeft) || running == State::kLeft;
}

void FileProgress::Ask(FileCall call) {
  if (state_.load() == State::kLeft) throw WalkedAway();
  call_.store(call);
  if (asking_) asking_(call);
}

void FileProgress::BeginChange() {
  State running = State::kRunning;
  if (!state_.compare_exchange_strong(running, State::kChanging) && running == State::kLeft) {
    throw WalkedAway();
  }
}

ReportingTo::ReportingTo(FileProgress* progress) : outer_(current) {
  current = progress;
}

ReportingTo::~ReportingTo() {
  current = outer_;
}

void Asking(FileCall call) {
  if (current != nullptr) current->Ask(call);
}

void BeginningToChange() {
  if (current != nullptr) current->BeginChange();
}

}  // namespace pocken
