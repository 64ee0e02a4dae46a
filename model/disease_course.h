#pragma once

#include <array>
#include <cstdint>

#include "model/random_source.h"
#include "model/roster.h"

namespace pocken {

// One run of patients set up by a reset: LeP := lifePointsBase + Random(lifePointsDraw),
// Krankheitstag := dayBase + Random(dayDraw), where a dayDraw of 0 takes no draw.
struct Cohort {
  int firstPatient;
  int lastPatient;
  std::int32_t lifePointsBase;
  std::int32_t lifePointsDraw;
  std::int32_t dayBase;
  std::int32_t dayDraw;
};

inline constexpr std::array<Cohort, kBandCount> kCohorts{{
    {1, 7, 0, 3, 5, 2},
    {8, 37, 3, 5, 4, 3},
    {38, 78, 8, 5, 4, 5},
    {79, 102, 13, 5, 4, 4},
    {103, 118, 18, 5, 5, 2},
    {119, 127, 23, 5, 4, 2},
    {128, 137, 28, 5, 4, 0},
}};

// Starts a fresh outbreak: every record and both counters are overwritten.
void ResetOutbreak(Roster& roster, RandomSource& random);

// One day of illness for every patient, in patient order.
void AdvanceDay(Roster& roster, RandomSource& random);

}  // namespace pocken
