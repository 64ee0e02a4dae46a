#pragma once

// The chart of a course: stacked bars, one a day, painted by the widget itself.

#include <optional>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QResizeEvent;
class QTouchEvent;

namespace pocken::widgets {

// How a series is coloured, so that a reader tells every series apart, also with red-green
// or blue-yellow colour blindness, on a light and on a dark palette.
enum class SeriesKind {
  // A step of one ordered scale: the scale's series run from dark to light, in the order
  // given, over colours sampled from viridis.
  Scale,
  // Apart from the scale: a hue of its own, hatched.
  Distinct,
  // Apart from the scale without a hue: dark grey, or light grey on a dark palette.
  Neutral,
};

struct ChartSeries {
  QString name;
  SeriesKind kind = SeriesKind::Scale;
};

// Stacked bars, one a day from day 0 on the left, each stacking its series' counts from the
// bottom in the order of the series, on a linear axis from 0 to a fixed maximum; a stack
// that reaches past the maximum is cut at the top. Below the bars the day numbers, as many
// as fit; below them the legend. One day is the chosen one: it is framed, and the line at
// the top and the accessible description give its numbers. The chosen day is the last one
// until the user chooses another, by a click with the left button or a finger's tap on its
// bar (a touch that moves farther than the drag distance chooses nothing), or by Left,
// Right, Home and End while the chart has the focus, which it takes by a click, a tap and
// Tab. With no more days than the plot has pixels, every bar is at least a pixel wide; with
// more, each pixel column shows the last of its days, and the keys still reach every day.
class CourseChart final : public QWidget {
  Q_OBJECT

 public:
  explicit CourseChart(QWidget* parent = nullptr);

  // The series from the bottom of a stack up. Keeps the days.
  void SetSeries(std::vector<ChartSeries> series);
  int SeriesCount() const { return int(series_.size()); }
  const ChartSeries& Series(int series) const { return series_[series]; }

  // One vector of counts a day, day 0 first, one count a series; a missing count is 0, as
  // is a negative one. A chosen last day moves on to the new last day; another chosen day
  // stays, or becomes the new last day where it lies beyond it.
  void SetDays(std::vector<std::vector<int>> counts);
  int DayCount() const { return int(days_.size()); }

  // The top of the axis, 1 or more.
  void SetAxisMaximum(int maximum);
  int AxisMaximum() const { return maximum_; }

  // The chosen day, or -1 while there are no days.
  int ChosenDay() const { return chosen_; }
  // Chooses day, kept within the days.
  void ChooseDay(int day);

  // The numbers of a day: "Tag 5: sterbend 3, kritisch 7, …, Tot 4".
  QString DayText(int day) const;

  // Where the chart draws, in the widget's coordinates. The area of the bars, from the
  // axis's 0 at its bottom edge to its maximum at its top edge.
  QRect PlotRect() const { return plot_; }
  // The segment of a series in a day's bar: empty, at the height where it would start, for
  // a count of 0; nothing for a day or a series that does not exist.
  QRect BarRect(int day, int series) const;
  // A series' entry in the legend: its swatch, and the swatch with its name.
  QRect LegendSwatch(int series) const;
  QRect LegendEntry(int series) const;
  // The line with the chosen day's numbers.
  QRect DayLineRect() const { return dayLine_; }

  // A series' colour, and for a hatched one the colour of its hatching.
  QColor SeriesColour(int series) const;
  std::optional<QColor> HatchColour(int series) const;

  // The day whose bar, or the room above or below it, is at pos; -1 for none.
  int DayAt(QPoint pos) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Whenever the chosen day changes, by the user or by the caller.
  void DayChosen(int day);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Label {
    QPointF at;
    QStaticText text;
  };
  struct Look {
    QColor fill;
    QBrush hatch;  // Qt::NoBrush for none
  };

  // What the layout, the colours or the description depend on changed.
  void Relayout();
  void Recolour();
  void Describe();

  void TakeTouch(const QTouchEvent& event);

  // The plot's ground, gridlines and bars come from an image drawn once for each change of
  // the layout, the colours or the pixel ratio: a thousand days take a millisecond or two.
  void PaintPlot(QPainter& painter);
  void DrawPlot(qreal ratio);
  void PaintAxes(QPainter& painter) const;
  void PaintChosenFrame(QPainter& painter) const;
  void PaintLegend(QPainter& painter) const;

  // Left edge of a day's column: days share the plot's width, each at least a pixel where
  // there is room, and none where several share a pixel but the last of them.
  int ColumnLeft(int day) const;

  std::vector<ChartSeries> series_;
  std::vector<Look> looks_;
  std::vector<std::vector<int>> days_;
  int maximum_ = 1;
  int chosen_ = -1;

  // The layout, made anew when the size, the font or the data change, so that a paint only
  // draws what is laid out here.
  QRect plot_;
  QRect dayLine_;
  QStaticText dayLineText_;
  std::vector<QRect> segments_;  // series by series, a day after another within each
  // The segments of each hatched series as one area: Qt's raster engine sets up a patterned
  // fill anew for every rectangle, which for a thousand of them takes milliseconds.
  std::vector<QRegion> hatched_;
  QImage plotImage_;
  bool plotStale_ = true;  // the layout or the colours changed since plotImage_ was drawn
  std::vector<QRect> swatches_;
  std::vector<QRect> legendEntries_;
  std::vector<Label> legendNames_;
  std::vector<Label> valueLabels_;
  std::vector<int> gridLines_;  // their y
  std::vector<Label> dayLabels_;
  std::vector<int> dayTicks_;  // their x
  QRect columns_;              // where a click or a tap chooses the day of its column

  // A touch of the screen: where it went down, and whether it moved too far for a tap.
  std::optional<QPointF> touchStart_;
  bool touchMoved_ = false;
};

}  // namespace pocken::widgets
