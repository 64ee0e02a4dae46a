#pragma once

#include <cstdint>
#include <string>

#include "model/roster.h"

namespace pocken {

// Gives patient n the name verbatim; an empty name makes it untended again.
void AssignHealer(Roster& roster, int n, const std::string& name);

// Which groups of a healer's patients (Behandelnder exactly the healer) a treatment
// reaches. Each group that has a patient takes its own amount: the follow-up group
// first, then the first-treatment group, so that a patient treated for the first time
// does not also take the follow-up amount.
struct TreatmentPlan {
  bool followUps = false;        // patients treated before
  bool firstTreatments = false;  // patients never treated

  bool HasPatients() const { return followUps || firstTreatments; }
};

TreatmentPlan PlanTreatment(const Roster& roster, const std::string& healer);

// Adds amount, capped at the ceiling, to every patient of healer treated before.
void TreatFollowUps(Roster& roster, const std::string& healer, std::int32_t amount);

// Adds amount, capped at the ceiling, to every patient of healer never treated, and marks
// each of them treated.
void TreatFirstTimers(Roster& roster, const std::string& healer, std::int32_t amount);

void AddLifePoints(Roster& roster, int n, std::int32_t amount);

// Ends the illness of patient n; the next status pass decides healed or dead.
void SpecialHealing(Roster& roster, int n);

}  // namespace pocken
