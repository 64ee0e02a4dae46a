#pragma once

#include <optional>

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTableWidget>

class QKeyEvent;
class QMouseEvent;

namespace pocken::platform {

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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Marks the block between the current cell and corner, which becomes its other corner.
  void MarkBlockTo(const QModelIndex& corner);

  // The cell under pos, or the nearest one when pos lies beside or past the cells.
  QModelIndex CellNearest(QPoint pos) const;

  // Where a movement key takes a cell, as it takes the current cell without Shift; nothing
  // for other keys.
  std::optional<QModelIndex> Moved(const QModelIndex& from, const QKeyEvent& event) const;

  QPersistentModelIndex corner_;  // the block's other corner; the current cell when none
  bool dragging_ = false;
  bool extendedByPress_ = false;
  bool pressedBesideTheCells_ = false;
};

}  // namespace pocken::platform
