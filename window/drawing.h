#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <QString>

#include "model/roster.h"
#include "model/status_pass.h"

namespace pocken {

// The patient grid's columns: ID, life points, day of illness, healer, treated.
inline constexpr int kPatientColumns = 5;

// The most characters of a text that a cell of the window shows; the roster keeps the rest.
inline constexpr std::size_t kShownTextLength = 1024;

// What the window shows of a game, as the texts it draws: undo brings back a game together
// with the drawing it had, since the tally drawn then is not the tally a new pass would draw.
struct Drawing {
  std::vector<std::array<QString, 2>> tally;  // healer and patients, a line each
  std::array<std::array<QString, kPatientColumns>, kPatientCount> patientRows;
  QString healedCount;
  QString deadCount;
  std::array<QString, kBandCount> bandCounts;
  QString lastDayCount;

  bool operator==(const Drawing&) const = default;
};

Drawing DrawingOf(const StatusReport& report);

}  // namespace pocken
