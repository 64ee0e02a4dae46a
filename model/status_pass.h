#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/roster.h"

namespace pocken {

// One line of the healer tally.
struct TCounter {
  std::string Heiler;
  std::int32_t Patienten = 0;

  bool operator==(const TCounter&) const = default;
};

// ID, LeP, Krankheitstag, Behandelnder, and "X" or "O" for Anbehandelt.
using PatientRow = std::array<std::string, 5>;

// Everything the window draws after a change, in plain data.
struct StatusReport {
  std::vector<TCounter> tally;          // in order of first appearance
  std::vector<PatientRow> patientRows;  // patientRows[k] is patient k + 1
  std::int32_t GeheiltZahl = 0;
  std::int32_t TotZahl = 0;
  std::array<std::int32_t, kBandCount> bandCounts{};
  std::int32_t lastDayCount = 0;
};

// The distinct non-empty Behandelnder values with the number of patients holding each.
std::vector<TCounter> HealerTally(const Roster& roster);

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
