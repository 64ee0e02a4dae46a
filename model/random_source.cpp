#include "model/random_source.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace pocken {

void ClockSeededRandom::Randomize() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  engine_.seed(seed);
}

std::int32_t ClockSeededRandom::Random(std::int32_t n) {
  if (n < 1) throw std::invalid_argument("Random(" + std::to_string(n) + "): n must be at least 1");
  return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}

std::unique_ptr<RandomSource> ClockSeededRandom::Clone() const {
  return std::make_unique<ClockSeededRandom>(*this);
}

bool ClockSeededRandom::SameState(const RandomSource& other) const {
  const auto* clock = dynamic_cast<const ClockSeededRandom*>(&other);
  return clock != nullptr && clock->engine_ == engine_;
}

}  // namespace pocken
