#include "model/care_actions.h"

#include <algorithm>

#include "model/checked_math.h"

namespace pocken {
namespace {

bool HasMember(const Roster& roster, const std::string& healer, bool anbehandelt) {
  return std::any_of(roster.Kranke.begin(), roster.Kranke.end(), [&](const TKranker& patient) {
    return patient.Behandelnder == healer && patient.Anbehandelt == anbehandelt;
  });
}

void Heal(TKranker& patient, std::int32_t amount) {
  patient.LeP = AddCapped(patient.LeP, amount, kLePCeiling);
}

}  // namespace

void AssignHealer(Roster& roster, int n, const std::string& name) {
  roster.Kranke[n].Behandelnder = name;
}

TreatmentPlan PlanTreatment(const Roster& roster, const std::string& healer) {
  return {.followUps = HasMember(roster, healer, true),
          .firstTreatments = HasMember(roster, healer, false)};
}

void TreatFollowUps(Roster& roster, const std::string& healer, std::int32_t amount) {
  for (TKranker& patient : roster.Kranke) {
    if (patient.Behandelnder == healer && patient.Anbehandelt) Heal(patient, amount);
  }
}

void TreatFirstTimers(Roster& roster, const std::string& healer, std::int32_t amount) {
  for (TKranker& patient : roster.Kranke) {
    if (patient.Behandelnder == healer && !patient.Anbehandelt) {
      Heal(patient, amount);
      patient.Anbehandelt = true;
    }
  }
}

void AddLeP(Roster& roster, int n, std::int32_t amount) {
  Heal(roster.Kranke[n], amount);
}

void SpecialHealing(Roster& roster, int n) {
  roster.Kranke[n].Krankheitstag = kHealedDay;
}

}  // namespace pocken
