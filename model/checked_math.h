#pragma once

#include <cstdint>

namespace pocken {

// Life points live in 32 bits and must never wrap around: amounts typed by the user
// and values from a save file can sit at either end of the range.

// value + amount, but never above ceiling and never below INT32_MIN.
std::int32_t AddCapped(std::int32_t value, std::int32_t amount, std::int32_t ceiling);

// value - loss for a non-negative loss, clamped at INT32_MIN.
std::int32_t SubtractClamped(std::int32_t value, std::int32_t loss);

// value + 1, staying at INT32_MAX once there.
std::int32_t IncrementSaturated(std::int32_t value);

}  // namespace pocken
