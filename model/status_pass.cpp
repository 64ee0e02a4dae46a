#include "model/status_pass.h"

#include <algorithm>

#include "model/checked_math.h"

namespace pocken {
namespace {

void CountValue(std::vector<TCounter>& list, const std::string& value) {
  bool found = false;
  for (TCounter& entry : list) {
    if (entry.Heiler == value) {
      ++entry.Patienten;
      found = true;
    }
  }
  if (!found) {
    list.back() = TCounter{value, 1};
    list.push_back(TCounter{});
  }
}

void Mark(TKranker& patient, std::string_view marker, std::int32_t& counter) {
  patient.Behandelnder = marker;
  counter = IncrementSaturated(counter);
}

}  // namespace

std::vector<TCounter> HealerTally(const Roster& roster) {
  // The trailing blank entry soaks up the untended patients and is never shown.
  std::vector<TCounter> list{TCounter{}};
  for (const TKranker& patient : roster.Kranke) CountValue(list, patient.Behandelnder);
  list.pop_back();
  return list;
}

void ApplyStatusMarks(Roster& roster) {
  for (TKranker& patient : roster.Kranke) {
    if (patient.Krankheitstag >= kHealedDay && patient.Behandelnder != kGeheilt &&
        patient.LeP >= 0) {
      Mark(patient, kGeheilt, roster.GeheiltZahl);
    }
    if (patient.LeP < 0 && patient.Behandelnder != kBoron) Mark(patient, kBoron, roster.TotZahl);
  }
}

std::vector<PatientRow> PatientRows(const Roster& roster) {
  std::vector<PatientRow> rows;
  rows.reserve(kPatientCount);
  for (const TKranker& patient : roster.Kranke) {
    rows.push_back({std::to_string(patient.ID), std::to_string(patient.LeP),
                    std::to_string(patient.Krankheitstag), patient.Behandelnder,
                    patient.Anbehandelt ? "X" : "O"});
  }
  return rows;
}

std::array<std::int32_t, kBandCount> BandCounts(const Roster& roster) {
  std::array<std::int32_t, kBandCount> counts{};
  for (const TKranker& patient : roster.Kranke) {
    if (const auto row = BandOf(patient.LeP)) ++counts[*row - 1];
  }
  return counts;
}

std::int32_t LastDayCount(const Roster& roster) {
  return static_cast<std::int32_t>(
      std::count_if(roster.Kranke.begin(), roster.Kranke.end(), [](const TKranker& patient) {
        return patient.Krankheitstag == kLastDay && patient.LeP >= 0;
      }));
}

StatusReport StatusPass(Roster& roster) {
  StatusReport report;
  report.tally = HealerTally(roster);
  ApplyStatusMarks(roster);
  report.patientRows = PatientRows(roster);
  report.GeheiltZahl = roster.GeheiltZahl;
  report.TotZahl = roster.TotZahl;
  report.bandCounts = BandCounts(roster);
  report.lastDayCount = LastDayCount(roster);
  return report;
}

}  // namespace pocken
