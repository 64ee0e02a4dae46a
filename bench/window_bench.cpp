#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

#include "bench/allocation_counter.h"
#include "bench/tended_outbreak.h"
#include "model/disease_course.h"
#include "model/random_source.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "widgets/course_chart.h"
#include "window/main_window.h"

namespace pocken::bench {
namespace {

constexpr int kColumns = 5;
constexpr int kChartDays = 1000;
constexpr int kChartWidth = 800;
constexpr int kChartHeight = 300;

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

// A course of 1000 days of the seven bands, the healed and the dead: the ill drift from
// band to band, and more of them heal and die day by day.
std::vector<std::vector<int>> LongCourse() {
  std::vector<std::vector<int>> days;
  for (int day = 0; day < kChartDays; ++day) {
    const int healed = 90 * day / kChartDays;
    const int dead = 30 * day / kChartDays;
    int ill = kPatientCount - healed - dead;
    std::vector<int> counts(9, 0);
    for (int band = 0; band < 7 && ill > 0; ++band) {
      counts[band] = std::min(ill, 5 + (day * 7 + band * 13) % 20);
      ill -= counts[band];
    }
    counts[6] += ill;
    counts[7] = healed;
    counts[8] = dead;
    days.push_back(counts);
  }
  return days;
}

void ShowAt800x300(QWidget& widget) {
  widget.resize(kChartWidth, kChartHeight);
  widget.show();
  QApplication::processEvents();
}

QImage ChartImage() {
  return QImage(kChartWidth, kChartHeight, QImage::Format_ARGB32_Premultiplied);
}

// Paints a widget into an image again and again, as a window's backing store takes its
// paint.
void PaintAgain(benchmark::State& state, QWidget& widget) {
  QImage image = ChartImage();
  widget.render(&image);  // the first paint caches the glyphs and the chart its plot
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    widget.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  ReportAllocations(state, before);
}

void SetUpChart(widgets::CourseChart& chart) {
  chart.SetSeries({{QStringLiteral("sterbend")},
                   {QStringLiteral("kritisch")},
                   {QStringLiteral("labil")},
                   {QStringLiteral("gefährdet")},
                   {QStringLiteral("schwach")},
                   {QStringLiteral("angeschlagen")},
                   {QStringLiteral("stabil")},
                   {QStringLiteral("Geheilt"), widgets::SeriesKind::Distinct},
                   {QStringLiteral("Tot"), widgets::SeriesKind::Neutral}});
  chart.SetAxisMaximum(kPatientCount);
  ShowAt800x300(chart);
}

// A paint of the chart of 1000 days as the chosen day moves or the window is uncovered:
// the plot's image, the axes, the day numbers, the legend and the chosen day's line.
void BM_CourseChartPaint(benchmark::State& state) {
  widgets::CourseChart chart;
  SetUpChart(chart);
  chart.SetDays(LongCourse());
  PaintAgain(state, chart);
}
BENCHMARK(BM_CourseChartPaint)->Unit(benchmark::kMicrosecond);

// New days and the paint after them, as each day's advance would give: the layout of 9000
// segments and the plot drawn anew. 1000 and 999 days in turn; the copy of the days that
// SetDays takes is neither timed nor counted.
void BM_CourseChartNewDays(benchmark::State& state) {
  widgets::CourseChart chart;
  SetUpChart(chart);
  const std::vector<std::vector<int>> course = LongCourse();
  const std::array<std::vector<std::vector<int>>, 2> courses{
      course, std::vector<std::vector<int>>(course.begin(), course.end() - 1)};
  QImage image = ChartImage();
  chart.render(&image);
  std::size_t next = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::vector<int>> days = courses[next];
    next = 1 - next;
    state.ResumeTiming();
    const std::uint64_t before = AllocationCount();
    chart.SetDays(std::move(days));
    chart.render(&image);
    benchmark::DoNotOptimize(image.constBits());
    allocations += AllocationCount() - before;
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CourseChartNewDays)->Unit(benchmark::kMicrosecond);

// Floor of BM_CourseChartPaint: a bare widget of the same size, which paints its ground.
void BM_CourseChartPaintFloor(benchmark::State& state) {
  QWidget bare;
  bare.setAutoFillBackground(true);
  ShowAt800x300(bare);
  PaintAgain(state, bare);
}
BENCHMARK(BM_CourseChartPaintFloor)->Unit(benchmark::kMicrosecond);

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
