#pragma once

#include <cstdint>
#include <string>

#include "model/care_actions.h"
#include "model/roster.h"

namespace pocken::test_support {

// A treatment with both amounts known beforehand, in the window's order: the plan, then the
// follow-up group, then the first-treatment group, each only when it has a patient.
inline TreatmentPlan TreatWith(Roster& roster, const std::string& healer, std::int32_t followUp,
                               std::int32_t firstTreatment) {
  const TreatmentPlan plan = PlanTreatment(roster, healer);
  if (plan.followUps) TreatFollowUps(roster, healer, followUp);
  if (plan.firstTreatments) TreatFirstTimers(roster, healer, firstTreatment);
  return plan;
}

}  // namespace pocken::test_support
