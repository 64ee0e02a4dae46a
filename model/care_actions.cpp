#include "model/care_actions.h"

#include <algorithm>

#include "model/checked_math.h"

namespace pocken {
namespace {

bool HasMember(const Roster& roster, const std::string& healer, bool treated) {
  return std::any_of(roster.patients.begin(), roster.patients.end(), [&](const Patient& patient) {
    return patient.healer == healer && patient.treated == treated;
  });
}

void Heal(Patient& patient, std::int32_t amount) {
  patient.lifePoints = AddCapped(patient.lifePoints, amount, kLifePointsCeiling);
}

}  // namespace

void AssignHealer(Roster& roster, int n, const std::string& name) {
  roster.patients[n].healer = name;
}

TreatmentPlan PlanTreatment(const Roster& roster, const std::string& healer) {
  return {.followUps = HasMember(roster, healer, true),
          .firstTreatments = HasMember(roster, healer, false)};
}

void TreatFollowUps(Roster& roster, const std::string& healer, std::int32_t amount) {
  for (Patient& patient : roster.patients) {
    if (patient.healer == healer && patient.treated) Heal(patient, amount);
  }
}

void TreatFirstTimers(Roster& roster, const std::string& healer, std::int32_t amount) {
  for (Patient& patient : roster.patients) {
    if (patient.healer == healer && !patient.treated) {
      Heal(patient, amount);
      patient.treated = true;
    }
  }
}

void AddLifePoints(Roster& roster, int n, std::int32_t amount) {
  Heal(roster.patients[n], amount);
}

void SpecialHealing(Roster& roster, int n) {
  roster.patients[n].dayOfIllness = kHealedDay;
}

}  // namespace pocken
