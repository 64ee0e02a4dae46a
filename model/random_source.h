#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace pocken {

// The one generator of the program. Reset and day advance take their draws from it in a
// fixed order, so tests can script it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;

  // Seeds the generator from the clock; the program does this once, at start-up.
  virtual void Randomize() = 0;

  // A uniform whole number from 0 to n - 1; n must be at least 1.
  virtual std::int32_t Random(std::int32_t n) = 0;

  // A generator in the same state, which draws what this one would draw next.
  virtual std::unique_ptr<RandomSource> Clone() const = 0;

  // Whether other is a generator of the same kind in the same state. One that cannot tell is
  // the same only as itself: a command then counts as a change whatever it drew, which costs an
  // undo step too many, never one too few.
  virtual bool SameState(const RandomSource& other) const { return this == &other; }
};

class ClockSeededRandom final : public RandomSource {
 public:
  void Randomize() override;
  std::int32_t Random(std::int32_t n) override;
  std::unique_ptr<RandomSource> Clone() const override;
  bool SameState(const RandomSource& other) const override;

 private:
  std::mt19937 engine_;
};

}  // namespace pocken
