#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "bench/allocation_counter.h"
#include "bench/tended_outbreak.h"
#include "model/disease_course.h"
#include "model/random_source.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "window/main_window.h"

namespace pocken::bench {
namespace {

constexpr int kColumns = 5;

// Two outbreaks a day apart. Drawing them in turn changes the life points and the day of
// every patient each time, as a day does; a grid skips a cell whose text stays the same.
std::array<Roster, 2> TwoDays() {
  ClockSeededRandom random;
  random.Randomize();
  std::array<Roster, 2> days{TendedOutbreak(random), Roster{}};
  days[1] = days[0];
  AdvanceDay(days[1], random);
  return days;
}

// A status pass and its drawing, as every command ends.
void BM_Redraw(benchmark::State& state) {
  const std::array<Roster, 2> days = TwoDays();
  Game game(std::make_unique<ClockSeededRandom>());
  MainWindow window(game);
  window.show();
  QApplication::processEvents();
  window.Draw(game.Load(days[0]));
  std::size_t day = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    day = 1 - day;
    // Loading a copy of 137 records is well under 1 % of a run.
    window.Draw(game.Load(days[day]));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

// Floor of BM_Redraw: the same 685 texts of the patient grid, made beforehand, set into
// the existing cells of a bare table of the same size.
void BM_RedrawFloor(benchmark::State& state) {
  std::array<std::array<QString, kPatientCount * kColumns>, 2> texts;
  std::array<Roster, 2> days = TwoDays();
  for (std::size_t day = 0; day < days.size(); ++day) {
    const std::vector<PatientRow> rows = StatusPass(days[day]).patientRows;
    for (int row = 0; row < kPatientCount; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        texts[day][row * kColumns + col] = QString::fromLatin1(rows[row].Texts()[col]);
      }
    }
  }
  QTableWidget table(kPatientCount, kColumns);
  table.resize(473, 241);
  for (int row = 0; row < kPatientCount; ++row) {
    for (int col = 0; col < kColumns; ++col) table.setItem(row, col, new QTableWidgetItem);
  }
  table.show();
  QApplication::processEvents();
  std::size_t day = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    day = 1 - day;
    for (int row = 0; row < kPatientCount; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        table.item(row, col)->setText(texts[day][row * kColumns + col]);
      }
    }
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RedrawFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pocken::bench

int main(int argc, char** argv) {
  // The real widgets, drawn without a display unless the caller chose a platform.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
