#pragma once

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/random_source.h"
#include "model/roster.h"

namespace pocken::bench {

// A roster in the middle of an outbreak: three healers share every other patient.
inline Roster TendedOutbreak(RandomSource& random) {
  Roster roster;
  ResetOutbreak(roster, random);
  const char* const healers[] = {"Tamberic", "Elvane", "Quintorin"};
  for (int n = 1; n <= kPatientCount; n += 2) AssignHealer(roster, n, healers[n % 3]);
  return roster;
}

}  // namespace pocken::bench
