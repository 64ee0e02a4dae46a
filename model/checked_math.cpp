#include "model/checked_math.h"

#include <algorithm>
#include <limits>

namespace pocken {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

std::int32_t Clamp(std::int64_t wide, std::int64_t highest) {
  return static_cast<std::int32_t>(std::clamp(wide, kMin, highest));
}

}  // namespace

std::int32_t AddCapped(std::int32_t value, std::int32_t amount, std::int32_t ceiling) {
  return Clamp(std::int64_t{value} + amount, ceiling);
}

std::int32_t SubtractClamped(std::int32_t value, std::int32_t loss) {
  return Clamp(std::int64_t{value} - loss, kMax);
}

std::int32_t IncrementSaturated(std::int32_t value) {
  return Clamp(std::int64_t{value} + 1, kMax);
}

}  // namespace pocken
