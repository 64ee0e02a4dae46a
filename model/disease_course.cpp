#include "model/disease_course.h"

#include "model/checked_math.h"

namespace pocken {
namespace {

constexpr std::int32_t kUntendedPenalty = 2;

void ResetCohort(Roster& roster, RandomSource& random, const Cohort& cohort) {
  for (int n = cohort.firstPatient; n <= cohort.lastPatient; ++n) {
    TKranker& patient = roster.Kranke[n];
    patient.ID = n;
    patient.LeP = cohort.lepBase + random.Random(cohort.lepDraw);
    patient.Krankheitstag =
        cohort.dayBase + (cohort.dayDraw > 0 ? random.Random(cohort.dayDraw) : 0);
    patient.Behandelnder.clear();
    patient.Anbehandelt = false;
  }
}

std::int32_t IllnessDamage(std::int32_t day, RandomSource& random) {
  if (day >= 1 && day < kLastDay) return 1 + random.Random(6);
  if (day == kLastDay) return 9 + random.Random(20);
  return 0;
}

}  // namespace

void ResetOutbreak(Roster& roster, RandomSource& random) {
  roster.GeheiltZahl = 1;
  roster.TotZahl = 0;
  for (const Cohort& cohort : kCohorts) ResetCohort(roster, random, cohort);
}

void AdvanceDay(Roster& roster, RandomSource& random) {
  for (TKranker& patient : roster.Kranke) {
    const std::int32_t day = patient.Krankheitstag;
    patient.LeP = SubtractClamped(patient.LeP, IllnessDamage(day, random));
    if (patient.Behandelnder.empty() && day < kHealedDay) {
      patient.LeP = SubtractClamped(patient.LeP, kUntendedPenalty);
    }
    patient.Krankheitstag = IncrementSaturated(day);
  }
}

}  // namespace pocken
