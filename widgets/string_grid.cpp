#include "widgets/string_grid.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

namespace pocken::widgets {
namespace {

QTableWidgetItem* NewCell(const QString& text = {}) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

void FillRows(QTableWidget& grid, int firstRow) {
  for (int row = firstRow; row < grid.rowCount(); ++row) {
    for (int col = 0; col < grid.columnCount(); ++col) {
      if (grid.item(row, col) == nullptr) grid.setItem(row, col, NewCell());
    }
  }
}

void FixSections(QHeaderView& header, int size) {
  header.setMinimumSectionSize(1);
  header.setDefaultSectionSize(size);
  header.setSectionResizeMode(QHeaderView::Fixed);
  header.setSectionsMovable(false);
  header.setSectionsClickable(false);
  header.setHighlightSections(false);
  header.setSortIndicatorShown(false);
  header.setStretchLastSection(false);
}

bool IsTouch(const QEvent& event) {
  switch (event.type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return true;
    default:
      return false;
  }
}

// A touch pad's fingers move the pointer; only those on the screen tap and swipe.
bool ByFingerOnTheScreen(const QEvent& event) {
  return IsTouch(event) && static_cast<const QTouchEvent&>(event).device()->type() ==
                               QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

QTableWidget* CreateStringGrid(QWidget* parent, const QString& name, const QRect& geometry,
                               const StringGridSettings& settings) {
  auto* grid = new StringGrid(parent);
  grid->setObjectName(name);
  grid->setGeometry(geometry);
  SetUpStringGrid(*grid, settings);
  return grid;
}

void SetUpStringGrid(StringGrid& stringGrid, const StringGridSettings& settings) {
  // The cells come last, once the row header is hidden: while it shows, each change of the
  // row count measures every row's header text for the header's width.
  QTableWidget* const grid = &stringGrid;
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setSortingEnabled(false);
  grid->setDragDropMode(QAbstractItemView::NoDragDrop);
  grid->setTabKeyNavigation(false);
  grid->setCornerButtonEnabled(false);
  grid->setShowGrid(true);
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideNone);  // a cell too narrow cuts its text, as grids do
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  grid->verticalHeader()->hide();
  FixSections(*grid->verticalHeader(), settings.defaultRowHeight);
  QHeaderView& header = *grid->horizontalHeader();
  FixSections(header, settings.defaultColWidth);
  header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header.setFixedHeight(settings.defaultRowHeight);

  grid->setColumnCount(settings.colCount);
  grid->setRowCount(std::max(settings.rowCount - 1, 0));
  for (int col = 0; col < settings.colCount; ++col) grid->setHorizontalHeaderItem(col, NewCell());
  FillRows(*grid, 0);
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
}

void SetCell(QTableWidget& grid, int col, int row, const QString& text) {
  if (row == 0) {
    grid.horizontalHeaderItem(col)->setText(text);
    return;
  }
  QTableWidgetItem* item = grid.item(row - 1, col);
  if (item == nullptr) {
    grid.setItem(row - 1, col, NewCell(text));
  } else {
    item->setText(text);
  }
}

QString Cell(const QTableWidget& grid, int col, int row) {
  const QTableWidgetItem* item =
      row == 0 ? grid.horizontalHeaderItem(col) : grid.item(row - 1, col);
  return item != nullptr ? item->text() : QString();
}

int RowCount(const QTableWidget& grid) {
  return grid.rowCount() + 1;
}

void SetRowCount(QTableWidget& grid, int rowCount) {
  const int oldDataRows = grid.rowCount();
  grid.setRowCount(std::max(rowCount - 1, 0));
  FillRows(grid, oldDataRows);
}

int CurrentRow(const QTableWidget& grid) {
  return std::max(grid.currentRow(), 0) + 1;
}

QItemSelectionModel::SelectionFlags StringGrid::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
  // Qt's views let Ctrl grow or toggle the marking; the grid has no multi-selection.
  const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
  if (mouse == nullptr || !(mouse->modifiers() & Qt::ControlModifier)) {
    return QTableWidget::selectionCommand(index, event);
  }
  const QMouseEvent withoutControl(mouse->type(), mouse->position(), mouse->scenePosition(),
                                   mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                   mouse->modifiers() & ~Qt::ControlModifier,
                                   mouse->pointingDevice());
  return QTableWidget::selectionCommand(index, &withoutControl);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  corner_ = current;
}

// Only the left button points at a cell: the others move neither the current cell nor the
// marking, whatever the modifiers, as the user did not mean the patient a command acts on.
void StringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  pressedBesideTheCells_ = !index.isValid();
  dragging_ = event->button() == Qt::LeftButton && !pressedBesideTheCells_;
  extendedByPress_ =
      dragging_ && (event->modifiers() & Qt::ShiftModifier) && currentIndex().isValid();
  if (extendedByPress_) {
    MarkBlockTo(index);
  } else if (!pressedBesideTheCells_) {
    QTableWidget::mousePressEvent(event);
  }
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    QTableWidget::mouseMoveEvent(event);  // hovering
    return;
  }
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (!dragging_) return;  // a drag begun outside the cells marks nothing
  const QPoint pos = event->position().toPoint();
  setState(DragSelectingState);
  MarkBlockTo(CellNearest(pos));
  const int margin = autoScrollMargin();
  if (!viewport()->rect().adjusted(margin, margin, -margin, -margin).contains(pos)) {
    startAutoScroll();
  }
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  stopAutoScroll();
  if (pressedBesideTheCells_) {  // Qt's views would clear the marking here
    pressedBesideTheCells_ = false;
    return;
  }
  if (extendedByPress_) {
    extendedByPress_ = false;
    setState(NoState);
    return;
  }
  QTableWidget::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QTableWidget::mouseDoubleClickEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & Qt::ShiftModifier) && currentIndex().isValid()) {
    const QModelIndex from = corner_.isValid() ? QModelIndex(corner_) : currentIndex();
    if (const std::optional<QModelIndex> corner = Moved(from, *event)) {
      MarkBlockTo(*corner);
      scrollTo(*corner);
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}

bool StringGrid::viewportEvent(QEvent* event) {
  if (!ByFingerOnTheScreen(*event)) return QTableWidget::viewportEvent(event);
  event->accept();
  const std::optional<QPointF> tap = touch_.Take(static_cast<const QTouchEvent&>(*event));
  if (!tap) return true;
  const QModelIndex tapped = indexAt(tap->toPoint());
  if (!tapped.isValid()) return true;  // as a click that hits no cell
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  setCurrentIndex(tapped);  // as a plain click makes it current
  return true;
}

void StringGrid::MarkBlockTo(const QModelIndex& corner) {
  const QModelIndex current = currentIndex();
  if (!corner.isValid() || !current.isValid()) return;
  corner_ = corner;
  const QModelIndex topLeft = model()->index(std::min(current.row(), corner.row()),
                                             std::min(current.column(), corner.column()));
  const QModelIndex bottomRight = model()->index(std::max(current.row(), corner.row()),
                                                 std::max(current.column(), corner.column()));
  selectionModel()->select(QItemSelection(topLeft, bottomRight),
                           QItemSelectionModel::ClearAndSelect);
}

QModelIndex StringGrid::CellNearest(QPoint pos) const {
  const QRect area = viewport()->rect();
  pos = {std::clamp(pos.x(), area.left(), area.right()),
         std::clamp(pos.y(), area.top(), area.bottom())};
  const int row = rowAt(pos.y());
  const int col = columnAt(pos.x());
  return model()->index(row >= 0 ? row : rowCount() - 1, col >= 0 ? col : columnCount() - 1);
}

std::optional<QModelIndex> StringGrid::Moved(const QModelIndex& from,
                                             const QKeyEvent& event) const {
  const bool control = event.modifiers() & Qt::ControlModifier;
  const int page = std::max(viewport()->height() / std::max(rowHeight(from.row()), 1), 1);
  int row = from.row();
  int col = from.column();
  switch (event.key()) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_Left:
      --col;
      break;
    case Qt::Key_Right:
      ++col;
      break;
    case Qt::Key_PageUp:
      row -= page;
      break;
    case Qt::Key_PageDown:
      row += page;
      break;
    case Qt::Key_Home:
      col = 0;
      if (control) row = 0;
      break;
    case Qt::Key_End:
      col = columnCount() - 1;
      if (control) row = rowCount() - 1;
      break;
    default:
      return std::nullopt;
  }
  return model()->index(std::clamp(row, 0, rowCount() - 1), std::clamp(col, 0, columnCount() - 1));
}

}  // namespace pocken::widgets
