#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pocken {

// The states before the commands that can be undone, and the states that undo left, to redo.
// A state is whatever must come back whole: the game with its generator, and what the window
// showed of it. Each state weighs what it holds in memory (a name from a save file may run to
// gigabytes), and the states to undo weigh at most the budget together.
template <typename State>
class UndoHistory {
 public:
  // Keeps at most depth states to undo, of at most budget together; the oldest go first.
  UndoHistory(std::size_t depth, std::size_t budget) : depth_(depth), budget_(budget) {}

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // Before a command changes the state: what undo brings back. What could be redone is
  // gone, as the new command went another way.
  void Record(State before, std::size_t weight) {
    redo_.clear();
    undo_.push_back({std::move(before), weight});
    weight_ += weight;
    while (!undo_.empty() && (undo_.size() > depth_ || weight_ > budget_)) {
      weight_ -= undo_.front().weight;
      undo_.pop_front();
    }
  }

  // The state before the last command; current, of weight, is kept to redo.
  State Undo(State current, std::size_t weight) {
    if (undo_.empty()) throw std::logic_error("nothing to undo");
    Weighed previous = std::move(undo_.back());
    undo_.pop_back();
    weight_ -= previous.weight;
    redo_.push_back({std::move(current), weight});
    return std::move(previous.state);
  }

  // The state that the last undo left; current, of weight, is kept to undo again.
  State Redo(State current, std::size_t weight) {
    if (redo_.empty()) throw std::logic_error("nothing to redo");
    Weighed next = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back({std::move(current), weight});
    weight_ += weight;
    return std::move(next.state);
  }

 private:
  struct Weighed {
    State state;
    std::size_t weight;
  };

  std::size_t depth_;
  std::size_t budget_;
  std::deque<Weighed> undo_;
  std::size_t weight_ = 0;  // of the states to undo
  std::vector<Weighed> redo_;
};

}  // namespace pocken
