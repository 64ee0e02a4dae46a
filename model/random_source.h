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
};

class ClockSeededRandom final : public RandomSource {
 public:
  void Randomize() override;
  std::int32_t Random(std::int32_t n) override;
  std::unique_ptr<RandomSource> Clone() const override;

 private:
  std::mt19937 engine_;
};

}  // namespace pocken
