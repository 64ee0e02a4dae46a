#include "model/status_pass.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "model/checked_math.h"

namespace pocken {
namespace {

using Names = std::array<std::string_view, kPatientCount>;

// The Behandelnder texts of patients 1 to 137, as views of the roster's.
Names NamesOf(const Roster& roster) {
  Names names;
  for (int n = 1; n <= kPatientCount; ++n) names[n - 1] = roster.patients[n].healer;
  return names;
}

// The tally of the given values of patients 1 to 137.
std::vector<HealerCount> Tally(const Names& values) {
  // The trailing blank entry soaks up the untended patients and is never shown.
  std::vector<HealerCount> list{HealerCount{}};
  for (const std::string_view value : values) {
    bool found = false;
    for (HealerCount& entry : list) {
      if (entry.healer == value) {
        ++entry.patients;
        found = true;
      }
    }
    if (!found) {
      list.back() = HealerCount{value, 1};
      list.push_back(HealerCount{});
    }
  }
  list.pop_back();
  return list;
}

// Marks the patients and hands each name a mark replaced, with the patient's number, to
// keep; the name is moved, never copied.
template <typename Keep>
void Mark(Roster& roster, Keep keep) {
  const auto mark = [&](int n, std::string_view marker, std::int32_t& counter) {
    keep(n, std::exchange(roster.patients[n].healer, std::string(marker)));
    counter = IncrementSaturated(counter);
  };
  for (int n = 1; n <= kPatientCount; ++n) {
    const Patient& patient = roster.patients[n];
    if (patient.dayOfIllness >= kHealedDay && patient.healer != kHealedMark &&
        patient.lifePoints >= 0) {
      mark(n, kHealedMark, roster.healedCount);
    }
    if (patient.lifePoints < 0 && patient.healer != kDeadMark) mark(n, kDeadMark, roster.deadCount);
  }
}

}  // namespace

std::vector<HealerCount> HealerTally(const Roster& roster) {
  return Tally(NamesOf(roster));
}

void ApplyStatusMarks(Roster& roster) {
  Mark(roster, [](int, std::string&&) {});
}

std::vector<PatientRow> PatientRows(const Roster& roster) {
  std::vector<PatientRow> rows;
  rows.reserve(kPatientCount);
  for (const Patient& patient : roster.patients) {
    rows.push_back({std::to_string(patient.id), std::to_string(patient.lifePoints),
                    std::to_string(patient.dayOfIllness), patient.healer,
                    patient.treated ? "X" : "O"});
  }
  return rows;
}

std::array<std::int32_t, kBandCount> BandCounts(const Roster& roster) {
  std::array<std::int32_t, kBandCount> counts{};
  for (const Patient& patient : roster.patients) {
    if (const auto row = BandOf(patient.lifePoints)) ++counts[*row - 1];
  }
  return counts;
}

std::int32_t LastDayCount(const Roster& roster) {
  return static_cast<std::int32_t>(
      std::count_if(roster.patients.begin(), roster.patients.end(), [](const Patient& patient) {
        return patient.dayOfIllness == kLastDay && patient.lifePoints >= 0;
      }));
}

StatusReport StatusPass(Roster& roster) {
  StatusReport report;
  // The tally counts the names as they were before the marks: a marked patient (marked once
  // at most, as healed and dead exclude each other) by the name its mark replaced, which the
  // report keeps in place of the roster's text.
  Names before = NamesOf(roster);
  Mark(roster, [&](int n, std::string&& replaced) {
    before[n - 1] = report.replacedNames.emplace_front(std::move(replaced));
  });
  report.tally = Tally(before);
  report.patientRows = PatientRows(roster);
  report.healedCount = roster.healedCount;
  report.deadCount = roster.deadCount;
  report.bandCounts = BandCounts(roster);
  report.lastDayCount = LastDayCount(roster);
  return report;
}

}  // namespace pocken
