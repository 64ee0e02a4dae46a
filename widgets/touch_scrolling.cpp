#include "widgets/touch_scrolling.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleHints>
#include <QTableView>
#include <QTouchEvent>

namespace pocken::widgets {
namespace {

constexpr quint64 kSpeedWindowMs = 100;  // the finger's speed is that of its last moments
constexpr double kFlickSpeed = 0.5;      // pixels a millisecond: slower drags do not coast
constexpr double kCoastMs = 150;         // a flick coasts as far as it would go in this time
constexpr double kMostCoast = 2;         // and never farther than this many times its drag
constexpr int kCoastDurationMs = 250;

// How far the content coasts on along one axis after the finger lifts, in pixels, from the
// finger's speed then and how far it dragged the content.
double CoastDistance(double speed, double dragged) {
  if (std::abs(speed) < kFlickSpeed) return 0;
  const double most = kMostCoast * std::abs(dragged);
  return std::clamp(speed * kCoastMs, -most, most);
}

}  // namespace

TouchScrolling::TouchScrolling(QTableView& view) : view_(view) {
  // A finger's touch comes here, not as the mouse events Qt would make of it.
  view.viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
  clock_.start();
  coast_.setDuration(kCoastDurationMs);
  coast_.setEasingCurve(QEasingCurve::OutCubic);
  QObject::connect(&coast_, &QVariantAnimation::valueChanged, &view,
                   [this](const QVariant& value) { ScrollTo(value.toPointF()); });
}

std::optional<QPointF> TouchScrolling::Take(const QTouchEvent& event) {
  if (event.points().isEmpty()) return std::nullopt;
  const QPointF at = event.points().constFirst().position();
  // The clock of the finger's arrival: events made by hand, such as QTest's, carry no time.
  const quint64 ms = quint64(clock_.elapsed());
  switch (event.type()) {
    case QEvent::TouchBegin:
      Begin(at, ms);
      return std::nullopt;
    case QEvent::TouchUpdate:
      Move(at, ms);
      return std::nullopt;
    case QEvent::TouchEnd:
      return End(at, ms);
    default:  // cancelled: the content stays where the finger left it
      down_ = false;
      return std::nullopt;
  }
}

void TouchScrolling::Begin(QPointF at, quint64 ms) {
  coast_.stop();  // a finger on coasting content holds it, as on a tablet's lists
  down_ = true;
  scrolling_ = false;
  start_ = at;
  startSections_ = Sections();
  recent_ = {{at, ms}};
}

void TouchScrolling::Move(QPointF at, quint64 ms) {
  if (!down_) return;
  recent_.push_back({at, ms});
  std::erase_if(recent_, [ms](const Sample& s) { return s.ms + kSpeedWindowMs < ms; });
  if (!scrolling_) {
    scrolling_ =
        (at - start_).manhattanLength() > QGuiApplication::styleHints()->startDragDistance();
  }
  if (scrolling_) Follow(at);
}

std::optional<QPointF> TouchScrolling::End(QPointF at, quint64 ms) {
  if (!down_) return std::nullopt;
  Move(at, ms);
  down_ = false;
  if (!scrolling_) return start_;
  Coast();
  return std::nullopt;
}

void TouchScrolling::Follow(QPointF at) {
  ScrollTo(startSections_ - InSections(at - start_));
}

void TouchScrolling::Coast() {
  const Sample& first = recent_.front();
  const Sample& last = recent_.back();
  if (last.ms <= first.ms) return;
  const QPointF speed = (last.at - first.at) / double(last.ms - first.ms);
  const QPointF dragged = last.at - start_;
  const QPointF from = startSections_ - InSections(dragged);
  const QPointF to = from - InSections({CoastDistance(speed.x(), dragged.x()),
                                        CoastDistance(speed.y(), dragged.y())});
  if (to == from) return;
  coast_.setStartValue(from);
  coast_.setEndValue(to);
  coast_.start();
}

void TouchScrolling::ScrollTo(QPointF sections) {
  view_.horizontalScrollBar()->setValue(qRound(sections.x()));
  view_.verticalScrollBar()->setValue(qRound(sections.y()));
}

QPointF TouchScrolling::InSections(QPointF pixels) const {
  return {pixels.x() / view_.horizontalHeader()->defaultSectionSize(),
          pixels.y() / view_.verticalHeader()->defaultSectionSize()};
}

QPointF TouchScrolling::Sections() const {
  return {double(view_.horizontalScrollBar()->value()), double(view_.verticalScrollBar()->value())};
}

}  // namespace pocken::widgets
