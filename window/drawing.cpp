#include "window/drawing.h"

#include <string_view>

#include "text/integer_text.h"
#include "window/encoding.h"

namespace pocken {
namespace {

// The model's Windows-1252 text as a cell shows it: its first kShownTextLength characters.
// A cell cuts its text at its edge anyway, and Qt lays out the whole text of a cell on every
// paint, so a name of megabytes from a save file would freeze the window.
QString Text(std::string_view bytes) {
  return FromWindows1252(bytes.substr(0, kShownTextLength));
}

QString Number(std::int32_t value) {
  return Text(text::IntegerText(value));
}

}  // namespace

Drawing DrawingOf(const StatusReport& report) {
  Drawing drawing;
  drawing.tally.reserve(report.tally.size());
  for (const HealerCount& count : report.tally) {
    drawing.tally.push_back({Text(count.healer), Number(count.patients)});
  }
  for (int n = 1; n <= kPatientCount; ++n) {
    const std::array<std::string_view, 5> texts = report.patientRows[n - 1].Texts();
    for (std::size_t col = 0; col < texts.size(); ++col) {
      drawing.patientRows[n - 1][col] = Text(texts[col]);
    }
  }
  drawing.healedCount = Number(report.healedCount);
  drawing.deadCount = Number(report.deadCount);
  for (int band = 0; band < kBandCount; ++band) {
    drawing.bandCounts[band] = Number(report.bandCounts[band]);
  }
  drawing.lastDayCount = Number(report.lastDayCount);
  return drawing;
}

}  // namespace pocken
