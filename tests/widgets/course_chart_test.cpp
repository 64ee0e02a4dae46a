// The chart of a course on its own: its bars measured in its geometry and in its pixels, the
// chosen day by keys, clicks and taps, what a screen reader hears, the legend, the colours on
// a light and a dark palette, and a chart without days.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include "widgets/course_chart.h"

using pocken::widgets::ChartSeries;
using pocken::widgets::CourseChart;
using pocken::widgets::SeriesKind;

using Days = std::vector<std::vector<int>>;
Q_DECLARE_METATYPE(Days)

namespace {

constexpr int kPatients = 137;
constexpr int kHealed = 7;

std::vector<ChartSeries> Bands() {
  return {{QStringLiteral("sterbend")},
          {QStringLiteral("kritisch")},
          {QStringLiteral("labil")},
          {QStringLiteral("gefährdet")},
          {QStringLiteral("schwach")},
          {QStringLiteral("angeschlagen")},
          {QStringLiteral("stabil")},
          {QStringLiteral("Geheilt"), SeriesKind::Distinct},
          {QStringLiteral("Tot"), SeriesKind::Neutral}};
}

const std::vector<int> kAllStable{0, 0, 0, 0, 0, 0, kPatients, 0, 0};
const std::vector<int> kEverySeries{3, 7, 10, 20, 30, 25, 20, 12, 10};
const QString kEverySeriesText = QStringLiteral(
    "sterbend 3, kritisch 7, labil 10, gefährdet 20, schwach 30, angeschlagen 25, stabil 20, "
    "Geheilt 12, Tot 10");

// An outbreak that heals and kills steadily over count days, every day 137 patients.
Days Course(int count) {
  Days days;
  for (int day = 0; day < count; ++day) {
    const int healed = 80 * day / std::max(count - 1, 1);
    const int dead = 40 * day / std::max(count - 1, 1);
    const int ill = kPatients - healed - dead;
    std::vector<int> counts(9, ill / 7);
    counts[6] += ill % 7;
    counts[7] = healed;
    counts[8] = dead;
    days.push_back(counts);
  }
  return days;
}

// Ten days, each with counts of its own.
Days TenDays() {
  Days days = Course(10);
  days[4] = kEverySeries;
  return days;
}

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  palette.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
  palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
  palette.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
  return palette;
}

QPalette LightPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
  return palette;
}

// The series whose colour, or whose hatching, a pixel has; -1 for none.
int SeriesOfPixel(const CourseChart& chart, QRgb pixel) {
  for (int series = 0; series < chart.SeriesCount(); ++series) {
    if (chart.SeriesColour(series).rgb() == pixel) return series;
    const std::optional<QColor> hatch = chart.HatchColour(series);
    if (hatch && hatch->rgb() == pixel) return series;
  }
  return -1;
}

// How high a count stands on the chart's axis, in pixels, before rounding.
double HeightOf(const CourseChart& chart, int count) {
  return double(std::min(count, chart.AxisMaximum())) * chart.PlotRect().height() /
         chart.AxisMaximum();
}

// The columns inside rect that hold a pixel darker or lighter than the ground by more than
// a little: where text is drawn. Gives the first and the last, or nothing.
std::optional<std::pair<int, int>> InkedColumns(const QImage& image, const QRect& rect,
                                                QRgb ground) {
  std::optional<std::pair<int, int>> inked;
  for (int x = rect.left(); x <= rect.right(); ++x) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 64) {
        inked = inked ? std::pair(inked->first, x) : std::pair(x, x);
        break;
      }
    }
  }
  return inked;
}

// CIELAB of a colour as a reader sees it through a matrix on linear RGB: the identity, or
// the simulations of protanopia, deuteranopia and tritanopia of Machado, Oliveira and
// Fernandes (2009) at full severity.
using Matrix = std::array<std::array<double, 3>, 3>;
const std::array<std::pair<const char*, Matrix>, 4> kVisions{{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
}};

std::array<double, 3> Lab(const QColor& colour, const Matrix& vision) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const std::array<double, 3> rgb{linear(colour.redF()), linear(colour.greenF()),
                                  linear(colour.blueF())};
  std::array<double, 3> seen{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) seen[row] += vision[row][col] * rgb[col];
    seen[row] = std::clamp(seen[row], 0.0, 1.0);
  }
  const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

Qt::Key KeyNamed(const QString& name) {
  return QKeySequence::fromString(name)[0].key();
}

// For a signal spy's log: the days chosen, in order.
QList<int> ChosenDays(const QSignalSpy& spy) {
  QList<int> days;
  for (const QList<QVariant>& arguments : spy) days.append(arguments.at(0).toInt());
  return days;
}

}  // namespace

class CourseChartTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  QPushButton* before_ = nullptr;  // where the focus is before the chart takes it
  const std::unique_ptr<QPointingDevice> touchScreen_{QTest::createTouchDevice()};

  // A chart of the bands with days, in a shown and active window of its own, behind a
  // button that has the focus.
  CourseChart* ShowChart(const Days& days, QSize size = {640, 280}) {
    window_ = std::make_unique<QWidget>();
    window_->resize(size.width() + 20, size.height() + 60);
    before_ = new QPushButton(QStringLiteral("Vorher"), window_.get());
    before_->setGeometry(10, 10, 80, 30);
    auto* chart = new CourseChart(window_.get());
    chart->setGeometry(10, 50, size.width(), size.height());
    chart->setPalette(LightPalette());
    chart->SetSeries(Bands());
    chart->SetAxisMaximum(kPatients);
    chart->SetDays(days);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) return nullptr;
    before_->setFocus();
    return chart;
  }

  // The middle of a day's bar.
  static QPoint BarCentre(const CourseChart& chart, int day) {
    const QRect bottom = chart.BarRect(day, 0);
    return {bottom.left() + bottom.width() / 2, chart.PlotRect().center().y()};
  }

  // A finger that goes down at at, moves by way of through and lifts at liftedAt.
  void Touch(CourseChart* chart, QPoint at, QPoint through, QPoint liftedAt) {
    QTest::touchEvent(chart, touchScreen_.get()).press(0, at);
    QTest::touchEvent(chart, touchScreen_.get()).move(0, through);
    QTest::touchEvent(chart, touchScreen_.get()).release(0, liftedAt);
  }

 private slots:
  void cleanup() { window_.reset(); }

  void segmentsStandAsHighAsTheirCounts_data() {
    QTest::addColumn<Days>("days");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum");
    const QSize small(400, 260);
    QTest::newRow("one day, all stable") << Days{kAllStable} << small << kPatients;
    QTest::newRow("a day of every series") << Days{kEverySeries} << small << kPatients;
    QTest::newRow("three days") << Days{kAllStable, {2, 5, 10, 20, 40, 30, 30, 0, 0}, kEverySeries}
                                << QSize(640, 280) << kPatients;
    QTest::newRow("fewer than the maximum")
        << Days{{10, 0, 0, 0, 0, 0, 0, 0, 5}} << small << kPatients;
    QTest::newRow("more than the maximum, cut at the top")
        << Days{{100, 100, 0, 0, 0, 0, 0, 0, 0}, kEverySeries} << small << kPatients;
    QTest::newRow("missing counts are 0, negative ones too")
        << Days{{20, 30}, {-5, 40, 0, 0, 0, 0, 0, 0, 0}} << small << kPatients;
    QTest::newRow("an axis to two thousand million")
        << Days{{1'000'000'000, 900'000'000, 0, 0, 0, 0, 0, 0, 99'999'999}} << small
        << 2'000'000'000;
    QTest::newRow("an axis to 1") << Days{{1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1}}
                                  << small << 1;
    QTest::newRow("a month") << Course(30) << QSize(640, 280) << kPatients;
    QTest::newRow("a month, at the smallest size")
        << Course(30) << CourseChart().minimumSizeHint() << kPatients;
    QTest::newRow("1000 days, more than pixels") << Course(1000) << QSize(800, 300) << kPatients;
  }

  void segmentsStandAsHighAsTheirCounts() {
    QFETCH(Days, days);
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    // Drawn once at another size with other days, so that the picture shows what changed.
    CourseChart* chart = ShowChart(Course(3), size - QSize(40, 20));
    QVERIFY(chart != nullptr);
    chart->grab();
    chart->resize(size);
    chart->SetAxisMaximum(maximum);
    chart->SetDays(days);
    const QRect plot = chart->PlotRect();
    QVERIFY(!plot.isEmpty());
    QVERIFY(chart->rect().contains(plot));
    const int axis = plot.top() + plot.height();
    const auto countOf = [&](int day, int series) {
      return series < int(days[day].size()) ? std::max(days[day][series], 0) : 0;
    };

    // The geometry: each segment as high as its count, on the one below it, the stack
    // from the axis up; the days' columns side by side from left to right.
    int previousRight = plot.left() - 1;
    for (int day = 0; day < chart->DayCount(); ++day) {
      int sum = 0;
      int below = axis;
      const QRect bottom = chart->BarRect(day, 0);
      for (int series = 0; series < chart->SeriesCount(); ++series) {
        const QRect segment = chart->BarRect(day, series);
        const int count = countOf(day, series);
        const double expected = HeightOf(*chart, sum + count) - HeightOf(*chart, sum);
        QVERIFY2(std::abs(segment.height() - expected) <= 1,
                 qPrintable(QStringLiteral("day %1, series %2: %3 pixels for %4")
                                .arg(day)
                                .arg(series)
                                .arg(segment.height())
                                .arg(expected)));
        QCOMPARE(segment.top() + segment.height(), below);
        QCOMPARE(segment.left(), bottom.left());
        QCOMPARE(segment.width(), bottom.width());
        below = segment.top();
        sum += count;
      }
      QVERIFY(std::abs(axis - below - HeightOf(*chart, sum)) <= 1);
      QVERIFY(below >= plot.top());
      if (bottom.width() > 0) {
        QVERIFY(bottom.left() > previousRight);
        previousRight = bottom.right();
      }
    }
    QVERIFY(previousRight <= plot.right());
    // Every day is a pixel wide where there is room; otherwise every pixel shows a day.
    int visible = 0;
    for (int day = 0; day < chart->DayCount(); ++day) visible += chart->BarRect(day, 0).width() > 0;
    QCOMPARE(visible, std::min(chart->DayCount(), plot.width()));

    // The picture: up the middle of each bar, the series' colours in order, each as high
    // as its count, and above them the plot's ground.
    const QImage picture = chart->grab().toImage();
    const QRect chosen = chart->BarRect(chart->ChosenDay(), 0);
    const QRgb ground = chart->palette().color(QPalette::Base).rgb();
    const QRgb gridLine = chart->palette().color(QPalette::Mid).rgb();
    for (int day = 0; day < chart->DayCount(); ++day) {
      const QRect bottom = chart->BarRect(day, 0);
      if (bottom.width() == 0) continue;
      const int x = bottom.left() + bottom.width() / 2;
      if (std::abs(x - chosen.left()) <= 4 || std::abs(x - chosen.right()) <= 4) continue;
      std::vector<int> run(chart->SeriesCount(), 0);
      std::vector<int> hatching(chart->SeriesCount(), 0);
      int last = 0;
      int y = axis - 1;
      for (; y >= plot.top(); --y) {
        const int series = SeriesOfPixel(*chart, picture.pixel(x, y));
        if (series < 0) break;
        QVERIFY2(series >= last, qPrintable(QStringLiteral("day %1: series %2 above series %3")
                                                .arg(day)
                                                .arg(series)
                                                .arg(last)));
        last = series;
        ++run[series];
        hatching[series] += picture.pixel(x, y) != chart->SeriesColour(series).rgb();
      }
      // A hatched segment shows its hatching in every column that is 8 pixels high, the
      // hatching's period.
      QVERIFY(run[kHealed] < 8 || hatching[kHealed] > 0);
      QVERIFY(hatching[kHealed] < run[kHealed] || run[kHealed] == 0);
      for (; y >= plot.top(); --y) {
        QVERIFY(picture.pixel(x, y) == ground || picture.pixel(x, y) == gridLine);
      }
      int sum = 0;
      for (int series = 0; series < chart->SeriesCount(); ++series) {
        const int count = countOf(day, series);
        const double expected = HeightOf(*chart, sum + count) - HeightOf(*chart, sum);
        QVERIFY2(std::abs(run[series] - expected) <= 1,
                 qPrintable(QStringLiteral("day %1, series %2: %3 pixels drawn for %4")
                                .arg(day)
                                .arg(series)
                                .arg(run[series])
                                .arg(expected)));
        sum += count;
      }
    }
  }

  void theChosenDayIsFramed() {
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    const QColor text = chart->palette().color(QPalette::WindowText);
    const QRect plot = chart->PlotRect();
    const int middle = plot.center().y();
    for (const int day : {9, 3, 0}) {
      chart->ChooseDay(day);
      const QImage picture = chart->grab().toImage();
      for (int other = 0; other < chart->DayCount(); ++other) {
        // The frame lies in the gaps beside the bar and above the plot; the bar keeps its
        // colours.
        const QRect bar = chart->BarRect(other, 0);
        const bool framed = other == day;
        QCOMPARE(QColor(picture.pixel(bar.left() - 2, middle)) == text, framed);
        QCOMPARE(QColor(picture.pixel(bar.right() + 2, middle)) == text, framed);
        QCOMPARE(QColor(picture.pixel(bar.center().x(), plot.top() - 2)) == text, framed);
        QVERIFY(SeriesOfPixel(*chart, picture.pixel(bar.center().x(), middle)) >= 0);
      }
    }
  }

  void theLastDayIsChosenUntilTheUserChoosesAnother_data() {
    QTest::addColumn<int>("chosenBefore");
    QTest::addColumn<Days>("days");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("signalled");
    QTest::newRow("the last, and a day more") << 9 << Course(11) << 10 << QList<int>{10};
    QTest::newRow("the last, the same days") << 9 << TenDays() << 9 << QList<int>{};
    QTest::newRow("an earlier day, and a day more") << 4 << Course(11) << 4 << QList<int>{};
    QTest::newRow("a day past the new last") << 8 << Course(5) << 4 << QList<int>{4};
    QTest::newRow("no days left") << 4 << Days{} << -1 << QList<int>{-1};
  }

  void theLastDayIsChosenUntilTheUserChoosesAnother() {
    QFETCH(int, chosenBefore);
    QFETCH(Days, days);
    QFETCH(int, chosen);
    QFETCH(QList<int>, signalled);
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    QCOMPARE(chart->ChosenDay(), 9);
    chart->ChooseDay(chosenBefore);
    QSignalSpy spy(chart, &CourseChart::DayChosen);
    chart->SetDays(days);
    QCOMPARE(chart->ChosenDay(), chosen);
    QCOMPARE(ChosenDays(spy), signalled);
  }

  void tabGivesTheChartTheFocus() {
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    QCOMPARE(chart->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(before_, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(chart));
  }

  void keysChooseADay_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("signalled");
    QTest::newRow("Left") << QStringList{"Left"} << 8 << QList<int>{8};
    QTest::newRow("Left, Left, Right")
        << QStringList{"Left", "Left", "Right"} << 8 << QList<int>{8, 7, 8};
    QTest::newRow("Right at the last") << QStringList{"Right"} << 9 << QList<int>{};
    QTest::newRow("Home") << QStringList{"Home"} << 0 << QList<int>{0};
    QTest::newRow("Left at the first") << QStringList{"Home", "Left"} << 0 << QList<int>{0};
    QTest::newRow("Home, Right, Right")
        << QStringList{"Home", "Right", "Right"} << 2 << QList<int>{0, 1, 2};
    QTest::newRow("End at the last") << QStringList{"End"} << 9 << QList<int>{};
    QTest::newRow("Home, End") << QStringList{"Home", "End"} << 9 << QList<int>{0, 9};
    QTest::newRow("other keys") << QStringList{"Up", "PgDown", "A", "Space"} << 9 << QList<int>{};
  }

  void keysChooseADay() {
    QFETCH(QStringList, keys);
    QFETCH(int, chosen);
    QFETCH(QList<int>, signalled);
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    QTest::keyClick(before_, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(chart));
    QSignalSpy spy(chart, &CourseChart::DayChosen);
    for (const QString& key : keys) QTest::keyClick(chart, KeyNamed(key));
    QCOMPARE(chart->ChosenDay(), chosen);
    QCOMPARE(ChosenDays(spy), signalled);
  }

  void aClickChoosesTheDayUnderThePointer_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("chosen");
    QTest::newRow("the first bar") << 0 << "bar" << int(Qt::LeftButton) << 0;
    QTest::newRow("a bar in the middle") << 4 << "bar" << int(Qt::LeftButton) << 4;
    QTest::newRow("the top of a bar") << 6 << "top" << int(Qt::LeftButton) << 6;
    QTest::newRow("a bar's day number") << 2 << "number" << int(Qt::LeftButton) << 2;
    QTest::newRow("the right button") << 4 << "bar" << int(Qt::RightButton) << 9;
    QTest::newRow("the middle button") << 4 << "bar" << int(Qt::MiddleButton) << 9;
    QTest::newRow("the legend") << 4 << "legend" << int(Qt::LeftButton) << 9;
    QTest::newRow("the values") << 4 << "values" << int(Qt::LeftButton) << 9;
  }

  void aClickChoosesTheDayUnderThePointer() {
    QFETCH(int, day);
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(int, chosen);
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    const QRect plot = chart->PlotRect();
    QPoint at = BarCentre(*chart, day);
    if (where == QLatin1String("top")) at.setY(plot.top() + 1);
    if (where == QLatin1String("number")) at.setY(chart->LegendEntry(0).top() - 8);
    if (where == QLatin1String("legend")) at = chart->LegendEntry(4).center();
    if (where == QLatin1String("values")) at.setX(plot.left() - 10);
    QTest::mouseClick(chart, Qt::MouseButton(button), Qt::NoModifier, at);
    QCOMPARE(chart->ChosenDay(), chosen);
    if (button == Qt::LeftButton) QCOMPARE(QApplication::focusWidget(), chart);
  }

  void aTapChoosesTheDayUnderTheFinger_data() {
    QTest::addColumn<int>("day");
    // Where the finger passes and where it lifts, from where it went down.
    QTest::addColumn<QPoint>("through");
    QTest::addColumn<QPoint>("lifted");
    QTest::addColumn<bool>("tap");
    const int drag = QGuiApplication::styleHints()->startDragDistance();
    const QPoint tremble(drag / 2, -drag / 2);
    QTest::newRow("a tap on the first bar") << 0 << QPoint() << QPoint() << true;
    QTest::newRow("a tap on a bar in the middle") << 4 << QPoint() << QPoint() << true;
    QTest::newRow("a tap that trembles") << 6 << tremble << -tremble << true;
    QTest::newRow("a swipe across bars")
        << 2 << QPoint(2 * drag, 0) << QPoint(5 * drag, 0) << false;
    QTest::newRow("a swipe up a bar") << 2 << QPoint(0, -drag - 1) << QPoint(0, -3 * drag) << false;
    QTest::newRow("a swipe back to where it began")
        << 2 << QPoint(3 * drag, 0) << QPoint() << false;
  }

  void aTapChoosesTheDayUnderTheFinger() {
    QFETCH(int, day);
    QFETCH(QPoint, through);
    QFETCH(QPoint, lifted);
    QFETCH(bool, tap);
    CourseChart* chart = ShowChart(TenDays());
    QVERIFY(chart != nullptr);
    const QPoint at = BarCentre(*chart, day);
    Touch(chart, at, at + through, at + lifted);
    QCOMPARE(chart->ChosenDay(), tap ? day : 9);
    QCOMPARE(QApplication::focusWidget(), chart);  // as a press of the mouse gives it
  }

  void whereDaysShareAPixelItShowsTheLastOfThem() {
    CourseChart* chart = ShowChart(Course(1000), {800, 300});
    QVERIFY(chart != nullptr);
    const QRect plot = chart->PlotRect();
    QVERIFY(plot.width() < 1000);
    for (int x = plot.left(); x <= plot.right(); x += 37) {
      const int day = chart->DayAt({x, plot.center().y()});
      QVERIFY(day >= 0);
      const QRect bar = chart->BarRect(day, 0);
      QCOMPARE(bar.left(), x);
      QCOMPARE(bar.width(), 1);
      if (day + 1 < chart->DayCount()) QVERIFY(chart->BarRect(day + 1, 0).left() > x);
      QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, {x, plot.center().y()});
      QCOMPARE(chart->ChosenDay(), day);
    }
    // The keys reach the days that no pixel shows.
    QTest::keyClick(chart, Qt::Key_End);
    int hidden = 0;
    for (int day = chart->DayCount() - 1; day > 0; --day) {
      QTest::keyClick(chart, Qt::Key_Left);
      QCOMPARE(chart->ChosenDay(), day - 1);
      hidden += chart->BarRect(day - 1, 0).width() == 0;
    }
    QCOMPARE(hidden, 1000 - plot.width());
  }

  void aScreenReaderHearsTheChosenDay_data() {
    QTest::addColumn<Days>("days");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("description");
    QTest::newRow("no days") << Days{} << QStringList{} << QStringLiteral("Noch keine Tage.");
    QTest::newRow("the only day")
        << Days{kEverySeries} << QStringList{}
        << QStringLiteral("Tag 0, der einzige Tag: %1.").arg(kEverySeriesText);
    QTest::newRow("the last day")
        << Days{kAllStable, kAllStable, kEverySeries} << QStringList{}
        << QStringLiteral("Tag 2 von Tag 0 bis 2: %1.").arg(kEverySeriesText);
    QTest::newRow("a day chosen by keys")
        << Days{kAllStable, kEverySeries, kAllStable} << QStringList{"Home", "Right"}
        << QStringLiteral("Tag 1 von Tag 0 bis 2: %1.").arg(kEverySeriesText);
    QTest::newRow("counts missing")
        << Days{{1, 2}} << QStringList{}
        << QStringLiteral(
               "Tag 0, der einzige Tag: sterbend 1, kritisch 2, labil 0, gefährdet 0, schwach 0, "
               "angeschlagen 0, stabil 0, Geheilt 0, Tot 0.");
  }

  void aScreenReaderHearsTheChosenDay() {
    QFETCH(Days, days);
    QFETCH(QStringList, keys);
    QFETCH(QString, description);
    CourseChart* chart = ShowChart(days);
    QVERIFY(chart != nullptr);
    chart->setFocus();
    for (const QString& key : keys) QTest::keyClick(chart, KeyNamed(key));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chart);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Chart);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Verlauf"));
    QCOMPARE(face->text(QAccessible::Description), description);
  }

  void theDescriptionFollowsTheDayAndTheData() {
    CourseChart* chart = ShowChart(Days{kAllStable, kEverySeries});
    QVERIFY(chart != nullptr);
    chart->setAccessibleName(QStringLiteral("Verlauf der Pocken"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chart);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    QCOMPARE(face->text(QAccessible::Description),
             QStringLiteral("Tag 0 von Tag 0 bis 1: sterbend 0, kritisch 0, labil 0, gefährdet "
                            "0, schwach 0, angeschlagen 0, stabil 137, Geheilt 0, Tot 0."));
    chart->SetDays({kEverySeries, kAllStable, kAllStable});
    QCOMPARE(face->text(QAccessible::Description),
             QStringLiteral("Tag 0 von Tag 0 bis 2: %1.").arg(kEverySeriesText));
    chart->SetDays({});
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("Noch keine Tage."));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Verlauf der Pocken"));
  }

  void theDayLineGivesTheChosenDaysNumbers_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("a day of every series")
        << 4 << QStringLiteral("Tag 4: %1").arg(kEverySeriesText);
    QTest::newRow("the first day")
        << 0
        << QStringLiteral(
               "Tag 0: sterbend 19, kritisch 19, labil 19, gefährdet 19, schwach 19, "
               "angeschlagen 19, stabil 23, Geheilt 0, Tot 0");
  }

  void theDayLineGivesTheChosenDaysNumbers() {
    QFETCH(int, day);
    QFETCH(QString, text);
    CourseChart* chart = ShowChart(TenDays(), {900, 280});
    QVERIFY(chart != nullptr);
    const QRect line = chart->DayLineRect();
    const QRgb ground = chart->palette().color(QPalette::Window).rgb();
    const QImage lastDay = chart->grab().toImage().copy(line);
    chart->ChooseDay(day);
    QCOMPARE(chart->DayText(day), text);
    const QImage picture = chart->grab().toImage();
    QVERIFY(picture.copy(line) != lastDay);
    // The line holds the text on one line here, as wide as the font draws it.
    const auto inked = InkedColumns(picture, line, ground);
    QVERIFY(inked.has_value());
    const int width = QFontMetrics(chart->font()).horizontalAdvance(text);
    QVERIFY2(std::abs(inked->second - inked->first + 1 - width) <= 3,
             qPrintable(QStringLiteral("%1 pixels inked for a text of %2")
                            .arg(inked->second - inked->first + 1)
                            .arg(width)));
  }

  void theLegendNamesEverySeriesInItsColour_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide: one row") << QSize(800, 280);
    QTest::newRow("narrow: rows") << QSize(260, 220);
  }

  void theLegendNamesEverySeriesInItsColour() {
    QFETCH(QSize, size);
    CourseChart* chart = ShowChart(TenDays(), size);
    QVERIFY(chart != nullptr);
    const QImage picture = chart->grab().toImage();
    const QRgb ground = chart->palette().color(QPalette::Window).rgb();
    const QFontMetrics metrics(chart->font());
    const std::vector<ChartSeries> bands = Bands();
    QCOMPARE(chart->SeriesCount(), int(bands.size()));
    for (int series = 0; series < chart->SeriesCount(); ++series) {
      QCOMPARE(chart->Series(series).name, bands[series].name);
      const QRect entry = chart->LegendEntry(series);
      const QRect swatch = chart->LegendSwatch(series);
      QVERIFY(chart->rect().contains(entry));
      QVERIFY(entry.contains(swatch));
      QVERIFY(entry.top() > chart->PlotRect().bottom());
      for (int other = 0; other < series; ++other) {
        QVERIFY(!entry.intersects(chart->LegendEntry(other)));
      }
      // In reading order, from the bottom of the stack up, a name well apart from the next
      // swatch.
      if (series > 0) {
        const QRect previous = chart->LegendEntry(series - 1);
        QVERIFY(entry.top() > previous.top() ||
                (entry.top() == previous.top() && entry.left() > previous.right() + 6));
      }
      for (int y = swatch.top(); y <= swatch.bottom(); ++y) {
        for (int x = swatch.left(); x <= swatch.right(); ++x) {
          QCOMPARE(SeriesOfPixel(*chart, picture.pixel(x, y)), series);
        }
      }
      // The whole name after its swatch.
      const QRect name(swatch.right() + 3, entry.top(), entry.right() - swatch.right() - 2,
                       entry.height());
      const auto inked = InkedColumns(picture, name, ground);
      QVERIFY(inked.has_value());
      const int width = metrics.horizontalAdvance(bands[series].name);
      QVERIFY(std::abs(inked->second - inked->first + 1 - width) <= 3);
    }
  }

  void coloursTellTheSeriesApart_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << LightPalette();
    QTest::newRow("dark") << DarkPalette();
  }

  void coloursTellTheSeriesApart() {
    QFETCH(QPalette, palette);
    CourseChart* chart = ShowChart(Days{kEverySeries});
    QVERIFY(chart != nullptr);
    chart->grab();  // drawn once in the light palette
    chart->setPalette(palette);
    const QColor ground = palette.color(QPalette::Base);
    for (const auto& [vision, matrix] : kVisions) {
      // Every two series differ plainly, however the reader sees colours.
      for (int a = 0; a < chart->SeriesCount(); ++a) {
        for (int b = 0; b < a; ++b) {
          const double difference =
              Difference(Lab(chart->SeriesColour(a), matrix), Lab(chart->SeriesColour(b), matrix));
          QVERIFY2(difference >= 10, qPrintable(QStringLiteral("%1: series %2 and %3 differ by %4")
                                                    .arg(QLatin1String(vision))
                                                    .arg(a)
                                                    .arg(b)
                                                    .arg(difference)));
        }
      }
      // The scale grows lighter step by step, the dead stand off the ground.
      for (int series = 1; series < kHealed; ++series) {
        QVERIFY(Lab(chart->SeriesColour(series), matrix)[0] >
                Lab(chart->SeriesColour(series - 1), matrix)[0] + 5);
      }
      QVERIFY(Difference(Lab(chart->SeriesColour(8), matrix), Lab(ground, matrix)) >= 40);
    }
    QVERIFY(!chart->HatchColour(0).has_value());
    QVERIFY(chart->HatchColour(kHealed).has_value());
    QVERIFY(!chart->HatchColour(8).has_value());

    const QImage picture = chart->grab().toImage();
    // The bars and the plot's ground in the palette's colours, also after a change of it.
    const QRect dead = chart->BarRect(0, 8);
    QCOMPARE(QColor(picture.pixel(dead.center())), chart->SeriesColour(8));
    const QRgb beside = picture.pixel(chart->PlotRect().left() + 1, dead.center().y());
    QVERIFY(beside == ground.rgb() || beside == palette.color(QPalette::Mid).rgb());
    // The healed are hatched: both their colours show in their segment.
    const QRect healed = chart->BarRect(0, kHealed);
    bool fill = false;
    bool hatch = false;
    for (int y = healed.top(); y <= healed.bottom(); ++y) {
      for (int x = healed.left(); x <= healed.right(); ++x) {
        fill = fill || picture.pixel(x, y) == chart->SeriesColour(kHealed).rgb();
        hatch = hatch || picture.pixel(x, y) == chart->HatchColour(kHealed)->rgb();
      }
    }
    QVERIFY(fill && hatch);
    // Text and axes in the palette's text colour, on its window colour.
    const QColor text = palette.color(QPalette::WindowText);
    const QRect plot = chart->PlotRect();
    QCOMPARE(QColor(picture.pixel(1, 1)), palette.color(QPalette::Window));
    QCOMPARE(QColor(picture.pixel(plot.left() - 1, plot.center().y())), text);
    QCOMPARE(QColor(picture.pixel(plot.left() + 1, plot.bottom() + 1)), text);
    const QRect line = chart->DayLineRect();
    int nearest = 255;
    for (int y = line.top(); y <= line.bottom(); ++y) {
      for (int x = line.left(); x <= line.right(); ++x) {
        nearest = std::min(nearest, std::abs(qGray(picture.pixel(x, y)) - qGray(text.rgb())));
      }
    }
    QVERIFY(nearest <= 32);
  }

  void aChartWithoutDaysSaysSo_data() {
    QTest::addColumn<bool>("series");
    QTest::addColumn<QSize>("size");
    QTest::newRow("with series") << true << QSize(400, 260);
    QTest::newRow("without series") << false << QSize(400, 260);
    QTest::newRow("too small for a plot") << true << QSize(60, 30);
  }

  void aChartWithoutDaysSaysSo() {
    QFETCH(bool, series);
    QFETCH(QSize, size);
    CourseChart* chart = ShowChart(Days{}, size);
    QVERIFY(chart != nullptr);
    if (!series) chart->SetSeries({});
    QCOMPARE(chart->DayCount(), 0);
    QCOMPARE(chart->ChosenDay(), -1);
    QCOMPARE(chart->BarRect(0, 0), QRect());
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("Noch keine Tage."));
    const QImage picture = chart->grab().toImage();
    QCOMPARE(picture.size(), size);
    if (!chart->DayLineRect().isEmpty() && size.width() >= 200) {
      QVERIFY(InkedColumns(picture, chart->DayLineRect() & chart->rect(),
                           chart->palette().color(QPalette::Window).rgb())
                  .has_value());
    }
    QSignalSpy spy(chart, &CourseChart::DayChosen);
    chart->setFocus();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) {
      QTest::keyClick(chart, key);
    }
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
    const QPoint centre = chart->rect().center();
    Touch(chart, centre, centre, centre);
    chart->ChooseDay(0);
    QCOMPARE(chart->ChosenDay(), -1);
    QCOMPARE(spy.count(), 0);
  }
};

QTEST_MAIN(CourseChartTest)
#include "course_chart_test.moc"
