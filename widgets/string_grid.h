#pragma once

// The string grid: a display grid of texts addressed by column and row, row 0 its fixed
// header row.

#include <optional>

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableWidget>

#include "widgets/touch_scrolling.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pocken::widgets {

// A string grid: rowCount counts the one fixed header row, which is the grid's
// horizontal header; there is no fixed column. The grid is for display only: no
// editing, fixed column widths and row heights that cannot be resized or moved, a scroll
// bar only where the cells do not fit, no sorting, no row header; clicking the header
// selects nothing, and typing does nothing. A click and the movement keys move the
// current cell; a drag, a Shift+click and Shift with a movement key mark a block from the
// current cell and leave the current cell where it is; Ctrl+click acts as a plain click, and a
// click that hits no cell changes nothing. Only the left button does any of this: the right
// and middle buttons, with any modifiers, move neither the current cell nor the marking. A
// finger's tap acts as a left click the moment the finger lifts; a swipe scrolls the grid
// about as far as the finger moved (a quick flick a little farther) and moves or marks nothing.
// Tab leaves the grid for the next control. Data cells lie on the window colour (the
// palette's Base), the header on the button face.
struct StringGridSettings {
  int colCount = 5;
  int rowCount = 5;
  int defaultColWidth = 64;
  int defaultRowHeight = 24;
};

// Cells by column and row; row 0 is the fixed header row, rows 1 and on are data rows.
void SetCell(QTableWidget& grid, int col, int row, const QString& text);
QString Cell(const QTableWidget& grid, int col, int row);

// Row counts include the fixed header row; a grid keeps it whatever count is asked for.
int RowCount(const QTableWidget& grid);
void SetRowCount(QTableWidget& grid, int rowCount);

// The row of the current cell, 1 or more: the header row can never be current. A grid
// whose data rows have no current cell yet reports row 1, where it starts.
int CurrentRow(const QTableWidget& grid);

// A display grid whose marked block grows from the current cell, as in a spreadsheet: a drag,
// a Shift+click and Shift with a movement key move only the block's other corner, so the
// current cell (the one a command acts on) stays where the block began. Qt's own views move
// the current cell along with that corner. Typing does nothing: Qt's views would jump to the
// row whose text begins with what was typed.
class StringGrid final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  void keyboardSearch(const QString&) override {}

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // Marks the block between the current cell and corner, which becomes its other corner.
  void MarkBlockTo(const QModelIndex& corner);

  // The cell under pos, or the nearest one when pos lies beside or past the cells.
  QModelIndex CellNearest(QPoint pos) const;

  // Where a movement key takes a cell, as it takes the current cell without Shift; nothing
  // for other keys.
  std::optional<QModelIndex> Moved(const QModelIndex& from, const QKeyEvent& event) const;

  QPersistentModelIndex corner_;  // the block's other corner; the current cell when none
  TouchScrolling touch_{*this};
  bool dragging_ = false;
  bool extendedByPress_ = false;
  bool pressedBesideTheCells_ = false;
};

QTableWidget* CreateStringGrid(QWidget* parent, const QString& name, const QRect& geometry,
                               const StringGridSettings& settings);

// Gives a grid made elsewhere (by a form description) its settings and its cells.
void SetUpStringGrid(StringGrid& grid, const StringGridSettings& settings);

}  // namespace pocken::widgets
