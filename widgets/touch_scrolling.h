#pragma once

// A finger on a view that scrolls by whole rows and columns, as a tablet's own lists take it:
// a touch that ends near where it began is a tap, known the moment the finger lifts; one that
// moves farther drags the content along with the finger, and a quick flick coasts on a little
// after the finger lifts. Qt's QScroller holds every press back for a delay of its own, so that
// a tap soon after another one is lost, and its physics throw a short swipe to the list's end.

#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QPointF>
#include <QVariantAnimation>

class QTableView;
class QTouchEvent;

namespace pocken::widgets {

class TouchScrolling {
 public:
  // view scrolls by whole sections of its headers, as a table view does by default; its
  // viewport takes the touch events from now on.
  explicit TouchScrolling(QTableView& view);

  // Takes a touch event of the view's viewport. Gives where the finger went down when the
  // touch ended as a tap, nothing otherwise.
  std::optional<QPointF> Take(const QTouchEvent& event);

 private:
  struct Sample {
    QPointF at;
    quint64 ms;
  };

  void Begin(QPointF at, quint64 ms);
  void Move(QPointF at, quint64 ms);
  std::optional<QPointF> End(QPointF at, quint64 ms);
  void Follow(QPointF at);
  void Coast();
  void ScrollTo(QPointF sections);
  QPointF Sections() const;
  QPointF InSections(QPointF pixels) const;

  QTableView& view_;
  QElapsedTimer clock_;
  QVariantAnimation coast_;
  QPointF start_;
  QPointF startSections_;
  std::vector<Sample> recent_;  // the finger's last moments, for its speed as it lifts
  bool down_ = false;
  bool scrolling_ = false;
};

}  // namespace pocken::widgets
