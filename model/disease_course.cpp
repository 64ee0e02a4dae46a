#include "model/disease_course.h"

#include "model/checked_math.h"

namespace pocken {
namespace {

constexpr std::int32_t kUntendedPenalty = 2;

void ResetCohort(Roster& roster, RandomSource& random, const Cohort& cohort) {
  for (int n = cohort.firstPatient; n <= cohort.lastPatient; ++n) {
    Patient& patient = roster.patients[n];
    patient.id = n;
    patient.lifePoints = cohort.lifePointsBase + random.Random(cohort.lifePointsDraw);
    patient.dayOfIllness =
        cohort.dayBase + (cohort.dayDraw > 0 ? random.Random(cohort.dayDraw) : 0);
    patient.healer.clear();
    patient.treated = false;
  }
}

std::int32_t IllnessDamage(std::int32_t day, RandomSource& random) {
  if (day >= 1 && day < kLastDay) return 1 + random.Random(6);
  if (day == kLastDay) return 9 + random.Random(20);
  return 0;
}

}  // namespace

void ResetOutbreak(Roster& roster, RandomSource& random) {
  roster.healedCount = 1;
  roster.deadCount = 0;
  for (const Cohort& cohort : kCohorts) ResetCohort(roster, random, cohort);
}

void AdvanceDay(Roster& roster, RandomSource& random) {
  for (Patient& patient : roster.patients) {
    const std::int32_t day = patient.dayOfIllness;
    patient.lifePoints = SubtractClamped(patient.lifePoints, IllnessDamage(day, random));
    if (patient.healer.empty() && day < kHealedDay) {
      patient.lifePoints = SubtractClamped(patient.lifePoints, kUntendedPenalty);
    }
    patient.dayOfIllness = IncrementSaturated(day);
  }
}

}  // namespace pocken
