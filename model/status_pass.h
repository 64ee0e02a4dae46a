#pragma once

#include <array>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/roster.h"

namespace pocken {

// One line of the healer tally. The healer is a view, not a copy (a name from a save file may run
// to gigabytes): of the roster's own text, or of a name a mark replaced, which the status
// report keeps.
struct HealerCount {
  std::string_view healer;
  std::int32_t patients = 0;

  bool operator==(const HealerCount&) const = default;
};

// The five texts of a patient's row. The name is the roster's own text, not a copy (a name
// from a save file may run to gigabytes), so a row is valid only until the roster changes.
struct PatientRow {
  std::string id;
  std::string lifePoints;
  std::string dayOfIllness;
  std::string_view healer;
  std::string_view treated;  // "X" or "O"

  // The texts in column order.
  std::array<std::string_view, 5> Texts() const {
    return {id, lifePoints, dayOfIllness, healer, treated};
  }

  bool operator==(const PatientRow&) const = default;
};

// Everything the window draws after a change, in plain data. Its texts are views of the
// roster's, valid until the roster next changes; a report is moved, never copied, since its
// tally may view the names it keeps.
struct StatusReport {
  StatusReport() = default;
  StatusReport(const StatusReport&) = delete;
  StatusReport& operator=(const StatusReport&) = delete;
  StatusReport(StatusReport&&) = default;
  StatusReport& operator=(StatusReport&&) = default;

  std::vector<HealerCount> tally;       // in order of first appearance
  std::vector<PatientRow> patientRows;  // patientRows[k] is patient k + 1
  std::int32_t healedCount = 0;
  std::int32_t deadCount = 0;
  std::array<std::int32_t, kBandCount> bandCounts{};
  std::int32_t lastDayCount = 0;
  std::forward_list<std::string> replacedNames;  // the names this pass's marks replaced
};

// The distinct non-empty Behandelnder values with the number of patients holding each; views
// of the roster's texts.
std::vector<HealerCount> HealerTally(const Roster& roster);

// Marks patients healed or dead and counts each new mark.
void ApplyStatusMarks(Roster& roster);

std::vector<PatientRow> PatientRows(const Roster& roster);
std::array<std::int32_t, kBandCount> BandCounts(const Roster& roster);

// Patients alive on their last and worst day.
std::int32_t LastDayCount(const Roster& roster);

// The tally is taken before the marks, so a patient marked now shows under its marker only
// in the next pass; everything else already sees the new marks.
StatusReport StatusPass(Roster& roster);

}  // namespace pocken
