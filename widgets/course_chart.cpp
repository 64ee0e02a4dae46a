#include "widgets/course_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFocusRect>
#include <QTouchEvent>

namespace pocken::widgets {
namespace {

constexpr int kMargin = 4;     // leaves room for the focus frame around everything
constexpr int kTick = 3;       // length of an axis tick
constexpr int kGap = 4;        // between the chart's parts
constexpr int kFrameRoom = 4;  // around the plot, for the chosen day's frame
constexpr int kEntryGap = 12;  // between two entries of the legend
constexpr int kLabelRoom = 8;  // at least between two day numbers
constexpr int kNoticeGap = 4;  // bars at least this wide stand apart by a gap

// Viridis at 0.11, 0.25, 0.375, 0.5, 0.67, 0.78 and 1: lighter at every step, and picked so
// that these seven, the first colour set apart below and either grey differ pairwise by at
// least 10 in CIELAB, also as readers with protanopia, deuteranopia or tritanopia see them.
constexpr std::array<QRgb, 7> kScale{0x482878, 0x3b528b, 0x2c728e, 0x21918c,
                                     0x35b779, 0x6ece58, 0xfde725};
// Okabe and Ito's reddish purple and vermillion, each with a darker hatching.
constexpr std::array<std::pair<QRgb, QRgb>, 2> kDistinct{
    {{0xcc79a7, 0x7a3762}, {0xd55e00, 0x7a3600}}};
constexpr QRgb kNeutralOnLight = 0x333333;
constexpr QRgb kNeutralOnDark = 0xbdbdbd;

QColor Blend(QRgb from, QRgb to, double share) {
  const auto mix = [share](int a, int b) { return qRound(a + (b - a) * share); };
  return QColor(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)),
                mix(qBlue(from), qBlue(to)));
}

// Step step of a scale of count steps, sampled from the seven in between.
QColor ScaleColour(int step, int count) {
  if (count <= 1) return QColor(kScale[kScale.size() / 2]);
  const double at = double(step) * double(kScale.size() - 1) / double(count - 1);
  const auto below = std::min(std::size_t(at), kScale.size() - 2);
  return Blend(kScale[below], kScale[below + 1], at - double(below));
}

// The smallest of 1, 2, 5, 10, 20, 50, … that is at least least.
int NiceStep(std::int64_t least) {
  for (std::int64_t decade = 1;; decade *= 10) {
    for (const std::int64_t step : {decade, 2 * decade, 5 * decade}) {
      if (step >= least) return int(std::min<std::int64_t>(step, INT32_MAX));
    }
  }
}

// "sterbend 3, kritisch 7, …", a count for each series; a missing count is 0.
QString CountsText(const std::vector<ChartSeries>& series, const std::vector<int>& counts) {
  QString text;
  for (std::size_t at = 0; at < series.size(); ++at) {
    if (at > 0) text += QStringLiteral(", ");
    text +=
        series[at].name + QLatin1Char(' ') + QString::number(at < counts.size() ? counts[at] : 0);
  }
  return text;
}

QString DayLine(int day, const QString& counts) {
  const QString text = QStringLiteral("Tag %1").arg(day);
  return counts.isEmpty() ? text : text + QStringLiteral(": ") + counts;
}

QStaticText PreparedText(const QString& text, const QFont& font, int width = -1) {
  QStaticText prepared(text);
  prepared.setTextFormat(Qt::PlainText);
  prepared.setTextWidth(width);
  prepared.prepare(QTransform(), font);
  return prepared;
}

void FillFrame(QPainter& painter, const QRect& outer, int width, const QColor& colour) {
  painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
  painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
  painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
  painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
}

// One region of many: Qt unites a region with another in time of the two's size, so that
// uniting them pair by pair takes n log n where one by one would take n squared.
QRegion United(std::vector<QRegion> parts) {
  if (parts.empty()) return {};
  for (std::size_t step = 1; step < parts.size(); step *= 2) {
    for (std::size_t at = 0; at + step < parts.size(); at += 2 * step) {
      parts[at] = parts[at].united(parts[at + step]);
    }
  }
  return parts.front();
}

// A screen reader takes the widget for a chart.
QAccessibleInterface* ChartAccessible(const QString&, QObject* object) {
  auto* chart = qobject_cast<CourseChart*>(object);
  return chart != nullptr ? new QAccessibleWidget(chart, QAccessible::Chart) : nullptr;
}

}  // namespace

CourseChart::CourseChart(QWidget* parent) : QWidget(parent) {
  [[maybe_unused]] static const bool factoryInstalled = [] {
    QAccessible::installFactory(ChartAccessible);
    return true;
  }();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("Verlauf"));
  Relayout();
  Describe();
}

void CourseChart::SetSeries(std::vector<ChartSeries> series) {
  series_ = std::move(series);
  Recolour();
  Relayout();
  Describe();
  update();
}

void CourseChart::SetDays(std::vector<std::vector<int>> counts) {
  const bool wasLast = chosen_ == DayCount() - 1;
  days_ = std::move(counts);
  for (std::vector<int>& day : days_) {
    for (int& count : day) count = std::max(count, 0);
  }
  const int before = chosen_;
  if (days_.empty()) {
    chosen_ = -1;
  } else {
    chosen_ = wasLast ? DayCount() - 1 : std::min(chosen_, DayCount() - 1);
  }
  Relayout();
  Describe();
  update();
  if (chosen_ != before) emit DayChosen(chosen_);
}

void CourseChart::SetAxisMaximum(int maximum) {
  maximum_ = std::max(maximum, 1);
  Relayout();
  update();
}

void CourseChart::ChooseDay(int day) {
  if (days_.empty()) return;
  day = std::clamp(day, 0, DayCount() - 1);
  if (day == chosen_) return;
  chosen_ = day;
  dayLineText_ = PreparedText(DayText(chosen_), font(), dayLine_.width());
  Describe();
  update();
  emit DayChosen(chosen_);
}

QString CourseChart::DayText(int day) const {
  if (day < 0 || day >= DayCount()) return DayLine(day, {});
  return DayLine(day, CountsText(series_, days_[day]));
}

QRect CourseChart::BarRect(int day, int series) const {
  if (day < 0 || day >= DayCount() || series < 0 || series >= SeriesCount()) return {};
  if (segments_.empty()) return {};
  return segments_[std::size_t(series) * days_.size() + std::size_t(day)];
}

QRect CourseChart::LegendSwatch(int series) const {
  return series >= 0 && series < int(swatches_.size()) ? swatches_[series] : QRect();
}

QRect CourseChart::LegendEntry(int series) const {
  return series >= 0 && series < int(legendEntries_.size()) ? legendEntries_[series] : QRect();
}

QColor CourseChart::SeriesColour(int series) const {
  return series >= 0 && series < int(looks_.size()) ? looks_[series].fill : QColor();
}

std::optional<QColor> CourseChart::HatchColour(int series) const {
  if (series < 0 || series >= int(looks_.size())) return std::nullopt;
  const QBrush& hatch = looks_[series].hatch;
  if (hatch.style() == Qt::NoBrush) return std::nullopt;
  return hatch.color();
}

int CourseChart::DayAt(QPoint pos) const {
  if (days_.empty() || plot_.isEmpty() || !columns_.contains(pos)) return -1;
  // The last day whose column begins at or before pos: the one drawn there.
  const std::int64_t x = pos.x() - plot_.left();
  const auto day = ((x + 1) * std::int64_t(days_.size()) - 1) / plot_.width();
  return int(std::min<std::int64_t>(day, DayCount() - 1));
}

QSize CourseChart::sizeHint() const {
  return {480, 260};
}

QSize CourseChart::minimumSizeHint() const {
  return {240, 200};
}

bool CourseChart::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      // A touch pad's fingers move the pointer; only those on the screen tap.
      const auto& touch = static_cast<const QTouchEvent&>(*event);
      if (touch.device()->type() != QInputDevice::DeviceType::TouchScreen) break;
      TakeTouch(touch);
      event->accept();
      return true;
    }
    default:
      break;
  }
  return QWidget::event(event);
}

void CourseChart::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
      Recolour();
      update();
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
      Recolour();
      Relayout();
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

void CourseChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void CourseChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int day = DayAt(event->position().toPoint());
  if (day >= 0) ChooseDay(day);
}

void CourseChart::keyPressEvent(QKeyEvent* event) {
  if (days_.empty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
      ChooseDay(chosen_ - 1);
      break;
    case Qt::Key_Right:
      ChooseDay(chosen_ + 1);
      break;
    case Qt::Key_Home:
      ChooseDay(0);
      break;
    case Qt::Key_End:
      ChooseDay(DayCount() - 1);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void CourseChart::TakeTouch(const QTouchEvent& event) {
  if (event.points().isEmpty()) return;
  const QPointF at = event.points().constFirst().position();
  switch (event.type()) {
    case QEvent::TouchBegin:
      touchStart_ = at;
      touchMoved_ = false;
      break;
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      if (!touchStart_) return;
      // A second finger, or one that went farther than a drag, is no tap.
      touchMoved_ = touchMoved_ || event.points().size() > 1 ||
                    (at - *touchStart_).manhattanLength() >
                        QGuiApplication::styleHints()->startDragDistance();
      if (event.type() == QEvent::TouchEnd) {
        const int day = touchMoved_ ? -1 : DayAt(touchStart_->toPoint());
        if (day >= 0) ChooseDay(day);
        touchStart_.reset();
      }
      break;
    default:  // cancelled
      touchStart_.reset();
      break;
  }
}

void CourseChart::Recolour() {
  plotStale_ = true;
  const bool dark = palette().color(QPalette::Base).lightness() < 128;
  const int scaleCount = int(std::count_if(
      series_.begin(), series_.end(), [](const auto& s) { return s.kind == SeriesKind::Scale; }));
  looks_.clear();
  int scaleStep = 0;
  std::size_t distinct = 0;
  for (const ChartSeries& series : series_) {
    switch (series.kind) {
      case SeriesKind::Scale:
        looks_.push_back({ScaleColour(scaleStep++, scaleCount), Qt::NoBrush});
        break;
      case SeriesKind::Distinct: {
        const auto [fill, hatch] = kDistinct[distinct++ % kDistinct.size()];
        looks_.push_back({QColor(fill), QBrush(QColor(hatch), Qt::BDiagPattern)});
        break;
      }
      case SeriesKind::Neutral:
        looks_.push_back({QColor(dark ? kNeutralOnDark : kNeutralOnLight), Qt::NoBrush});
        break;
    }
  }
}

int CourseChart::ColumnLeft(int day) const {
  return plot_.left() + int(std::int64_t(day) * plot_.width() / std::int64_t(days_.size()));
}

void CourseChart::Relayout() {
  const QFont& font = this->font();
  const QFontMetrics metrics(font);
  const int line = metrics.height();
  const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  plotStale_ = true;

  // The day line, as high as the widest of its texts, so that the plot stays where it is
  // whichever day is chosen.
  int widest = maximum_;
  for (const std::vector<int>& day : days_) {
    for (const int count : day) widest = std::max(widest, count);
  }
  const QString longest = DayLine(std::max(DayCount() - 1, 0),
                                  CountsText(series_, std::vector<int>(series_.size(), widest)));
  const int lineWidth = std::max(area.width(), 1);
  const int lineHeight = int(std::ceil(PreparedText(longest, font, lineWidth).size().height()));
  dayLine_ = QRect(area.left(), area.top(), lineWidth, std::max(lineHeight, line));
  dayLineText_ = PreparedText(chosen_ >= 0 ? DayText(chosen_) : QStringLiteral("Noch keine Tage"),
                              font, lineWidth);

  // The legend at the bottom, in as many rows as its entries take.
  const int swatch = std::max(line * 3 / 4, 4);
  std::vector<QRect> entries;
  int rows = 0;
  int x = area.left();
  for (const ChartSeries& series : series_) {
    const int width = swatch + kGap + metrics.horizontalAdvance(series.name);
    if (rows == 0 || (x > area.left() && x + width > area.left() + area.width())) {
      ++rows;
      x = area.left();
    }
    entries.emplace_back(x, (rows - 1) * line, width, line);
    x += width + kEntryGap;
  }
  const int legendTop = area.top() + area.height() - rows * line;
  legendEntries_.clear();
  swatches_.clear();
  legendNames_.clear();
  for (std::size_t series = 0; series < entries.size(); ++series) {
    const QRect entry = entries[series].translated(0, legendTop);
    legendEntries_.push_back(entry);
    swatches_.emplace_back(entry.left(), entry.top() + (line - swatch) / 2, swatch, swatch);
    legendNames_.push_back({QPointF(entry.left() + swatch + kGap, entry.top()),
                            PreparedText(series_[series].name, font)});
  }

  // The plot between the day line and the day numbers, right of the values.
  const int dayNumbersTop = legendTop - kGap - line;
  const int valueWidth = metrics.horizontalAdvance(QString::number(maximum_));
  const int lastDayWidth = metrics.horizontalAdvance(QString::number(std::max(DayCount() - 1, 0)));
  const int top = dayLine_.bottom() + 1 + std::max(kFrameRoom, line / 2 + 2);
  const int left = area.left() + valueWidth + kGap + kTick;
  const int right = area.left() + area.width() - std::max(kFrameRoom, lastDayWidth / 2);
  plot_ = QRect(left, top, right - left, dayNumbersTop - kTick - 1 - top);
  if (plot_.width() < 1 || plot_.height() < 1) plot_ = QRect();
  columns_ = QRect(plot_.left(), plot_.top() - kFrameRoom, plot_.width(),
                   dayNumbersTop + line - (plot_.top() - kFrameRoom));

  segments_.clear();
  hatched_.assign(series_.size(), QRegion());
  valueLabels_.clear();
  gridLines_.clear();
  dayLabels_.clear();
  dayTicks_.clear();
  if (plot_.isEmpty()) return;

  const std::int64_t height = plot_.height();
  const auto yOf = [&](std::int64_t value) {
    value = std::min<std::int64_t>(value, maximum_);
    return plot_.top() + plot_.height() - int((value * height + maximum_ / 2) / maximum_);
  };

  // The values: 0, steps at least two lines apart, and the maximum.
  const int valueStep = NiceStep(
      std::max<std::int64_t>((2 * std::int64_t(line) * maximum_ + height - 1) / height, 1));
  const auto addValue = [&](int value) {
    const int y = yOf(value);
    gridLines_.push_back(y);
    const QString text = QString::number(value);
    valueLabels_.push_back(
        {QPointF(left - kTick - 1 - metrics.horizontalAdvance(text), y - line / 2),
         PreparedText(text, font)});
  };
  for (std::int64_t value = 0; value < maximum_; value += valueStep) {
    if (yOf(value) - yOf(maximum_) >= line) addValue(int(value));
  }
  addValue(maximum_);

  // The bars, each segment from the top of the one below it.
  const std::size_t dayCount = days_.size();
  segments_.resize(series_.size() * dayCount);
  for (std::size_t day = 0; day < dayCount; ++day) {
    const int column = ColumnLeft(int(day));
    const int width = ColumnLeft(int(day) + 1) - column;
    const int gap = width >= kNoticeGap ? std::max(1, width / 5) : 0;
    std::int64_t sum = 0;
    for (std::size_t series = 0; series < series_.size(); ++series) {
      const int bottom = yOf(sum);
      if (series < days_[day].size()) sum += days_[day][series];
      const int segmentTop = yOf(sum);
      segments_[series * dayCount + day] =
          QRect(column + gap / 2, segmentTop, width - gap, bottom - segmentTop);
    }
  }
  for (std::size_t series = 0; series < series_.size(); ++series) {
    if (series_[series].kind != SeriesKind::Distinct) continue;
    const auto first = segments_.begin() + std::ptrdiff_t(series * dayCount);
    hatched_[series] = United(std::vector<QRegion>(first, first + std::ptrdiff_t(dayCount)));
  }

  // The day numbers, every so many days, as many as fit.
  if (dayCount == 0) return;
  const std::int64_t labelWidth = lastDayWidth + kLabelRoom;
  const int dayStep = NiceStep(std::max<std::int64_t>(
      (labelWidth * std::int64_t(dayCount) + plot_.width() - 1) / plot_.width(), 1));
  for (std::int64_t day = 0; day < std::int64_t(dayCount); day += dayStep) {
    const int column = ColumnLeft(int(day));
    const int centre = column + (ColumnLeft(int(day) + 1) - column) / 2;
    const QString text = QString::number(day);
    dayTicks_.push_back(centre);
    dayLabels_.push_back({QPointF(centre - metrics.horizontalAdvance(text) / 2, dayNumbersTop),
                          PreparedText(text, font)});
  }
}

void CourseChart::Describe() {
  QString description;
  if (days_.empty()) {
    description = QStringLiteral("Noch keine Tage.");
  } else {
    const QString counts = CountsText(series_, days_[chosen_]);
    const QString day =
        DayCount() == 1
            ? QStringLiteral("Tag 0, der einzige Tag")
            : QStringLiteral("Tag %1 von Tag 0 bis %2").arg(chosen_).arg(DayCount() - 1);
    description = (counts.isEmpty() ? day : day + QStringLiteral(": ") + counts) + QLatin1Char('.');
  }
  setAccessibleDescription(description);
}

void CourseChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  PaintPlot(painter);
  PaintAxes(painter);
  PaintChosenFrame(painter);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawStaticText(dayLine_.topLeft(), dayLineText_);
  PaintLegend(painter);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void CourseChart::PaintPlot(QPainter& painter) {
  if (plot_.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  if (plotStale_ || plotImage_.devicePixelRatio() != ratio) DrawPlot(ratio);
  painter.drawImage(plot_.topLeft(), plotImage_);
}

void CourseChart::DrawPlot(qreal ratio) {
  const QSize pixels = (QSizeF(plot_.size()) * ratio).toSize();
  if (plotImage_.size() != pixels) plotImage_ = QImage(pixels, QImage::Format_RGB32);
  plotImage_.setDevicePixelRatio(ratio);
  plotStale_ = false;
  QPainter painter(&plotImage_);
  painter.translate(-plot_.topLeft());
  painter.fillRect(plot_, palette().base());
  const QColor grid = palette().color(QPalette::Mid);
  for (const int y : gridLines_) painter.fillRect(QRect(plot_.left(), y, plot_.width(), 1), grid);
  if (segments_.empty()) return;
  painter.setPen(Qt::NoPen);
  const std::size_t dayCount = days_.size();
  for (std::size_t series = 0; series < looks_.size(); ++series) {
    painter.setBrush(looks_[series].fill);
    painter.drawRects(segments_.data() + series * dayCount, int(dayCount));
    if (looks_[series].hatch.style() != Qt::NoBrush && !hatched_[series].isEmpty()) {
      painter.setClipRegion(hatched_[series]);
      painter.fillRect(plot_, looks_[series].hatch);
      painter.setClipping(false);
    }
  }
}

void CourseChart::PaintAxes(QPainter& painter) const {
  if (plot_.isEmpty()) return;
  const QColor text = palette().color(QPalette::WindowText);
  for (const int y : gridLines_)
    painter.fillRect(QRect(plot_.left() - 1 - kTick, y, kTick, 1), text);
  painter.setPen(text);
  for (const Label& label : valueLabels_) painter.drawStaticText(label.at, label.text);
  const int axis = plot_.top() + plot_.height();
  painter.fillRect(QRect(plot_.left() - 1, plot_.top(), 1, plot_.height() + 1), text);
  painter.fillRect(QRect(plot_.left() - 1, axis, plot_.width() + 1, 1), text);
  for (const int x : dayTicks_) painter.fillRect(QRect(x, axis + 1, 1, kTick), text);
  for (const Label& label : dayLabels_) painter.drawStaticText(label.at, label.text);
}

void CourseChart::PaintChosenFrame(QPainter& painter) const {
  if (chosen_ < 0 || plot_.isEmpty()) return;
  const int column = ColumnLeft(chosen_);
  const int width = ColumnLeft(chosen_ + 1) - column;
  const int gap = width >= kNoticeGap ? std::max(1, width / 5) : 0;
  const QRect bar(column + gap / 2, plot_.top(), std::max(width - gap, 1), plot_.height());
  // A ring of the ground inside one of the text's colour stands out from every bar.
  FillFrame(painter, bar.adjusted(-1, -1, 1, 1), 1, palette().color(QPalette::Base));
  FillFrame(painter, bar.adjusted(-3, -3, 3, 3), 2, palette().color(QPalette::WindowText));
}

void CourseChart::PaintLegend(QPainter& painter) const {
  const QColor outline = palette().color(QPalette::WindowText);
  for (std::size_t series = 0; series < swatches_.size(); ++series) {
    const QRect& swatch = swatches_[series];
    FillFrame(painter, swatch.adjusted(-1, -1, 1, 1), 1, outline);
    painter.fillRect(swatch, looks_[series].fill);
    if (looks_[series].hatch.style() != Qt::NoBrush) painter.fillRect(swatch, looks_[series].hatch);
  }
  painter.setPen(palette().color(QPalette::WindowText));
  for (const Label& name : legendNames_) painter.drawStaticText(name.at, name.text);
}

}  // namespace pocken::widgets
