#include "platform/controls.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include "platform/dialogs.h"
#include "platform/string_grid.h"

namespace pocken::platform {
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

// Keeps a window's outer frame on the given rectangle while the window system tells the
// frame, which X11 window managers do only some time after the window is mapped.
class OuterGeometry final : public QObject {
 public:
  OuterGeometry(QWidget& window, const QRect& outer)
      : QObject(&window), window_(window), outer_(outer) {}

  void Apply() {
    appliedFrame_ = Frame();
    window_.resize(outer_.size().shrunkBy(appliedFrame_).expandedTo(QSize(1, 1)));
    window_.move(outer_.topLeft());
  }

  // Watches the window's first events for a frame other than the one applied; gives up
  // after a frame was found or after a few seconds, so later moves and resizes are the
  // user's.
  void Watch() {
    window_.windowHandle()->installEventFilter(this);
    QTimer::singleShot(kWatchMilliseconds, this, [this] { StopWatching(); });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
      const QMargins frame = Frame();
      if (frame != appliedFrame_) {
        Apply();
        if (!frame.isNull()) StopWatching();
      }
    }
    return false;
  }

 private:
  static constexpr int kWatchMilliseconds = 3000;

  QMargins Frame() const {
    return window_.windowHandle() != nullptr ? window_.windowHandle()->frameMargins() : QMargins();
  }

  void StopWatching() {
    if (window_.windowHandle() != nullptr) window_.windowHandle()->removeEventFilter(this);
  }

  QWidget& window_;
  QRect outer_;
  QMargins appliedFrame_;
};

// Enter in a line edit with an inline completion would replace the text by the entry as
// spelled in the list; here it only accepts the completion as shown.
class AcceptCompletionAsShown final : public QObject {
 public:
  explicit AcceptCompletionAsShown(QLineEdit& edit) : QObject(&edit), edit_(edit) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const bool completionShown =
        edit_.hasSelectedText() && edit_.selectionEnd() == static_cast<int>(edit_.text().size());
    if (!completionShown) return false;
    edit_.deselect();
    edit_.end(false);
    return true;
  }

 private:
  QLineEdit& edit_;
};

}  // namespace

QTableWidget* CreateStringGrid(QWidget* parent, const QString& name, const QRect& geometry,
                               const StringGridSettings& settings) {
  auto* grid = new StringGrid(std::max(settings.rowCount - 1, 0), settings.colCount, parent);
  grid->setObjectName(name);
  grid->setGeometry(geometry);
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

  for (int col = 0; col < settings.colCount; ++col) grid->setHorizontalHeaderItem(col, NewCell());
  FillRows(*grid, 0);
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 0);
  return grid;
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

void SetLabelText(QLabel& label, const QString& text) {
  label.setText(text);
  label.adjustSize();
}

void SetUpAutoComplete(QComboBox& box) {
  box.setEditable(true);
  box.setInsertPolicy(QComboBox::NoInsert);
  auto* completion = new QCompleter(box.model(), &box);
  completion->setCompletionMode(QCompleter::InlineCompletion);
  completion->setCaseSensitivity(Qt::CaseInsensitive);
  completion->setModelSorting(QCompleter::UnsortedModel);
  completion->setFilterMode(Qt::MatchStartsWith);
  box.setCompleter(completion);
  QLineEdit& edit = *box.lineEdit();
  // QComboBox answers the end of editing by choosing the entry that equals the text
  // ignoring case (when its completer ignores case), which would respell a typed name.
  QObject::disconnect(&edit, &QLineEdit::editingFinished, &box, nullptr);
  // Keys reach the box (the focus widget) or its line edit, depending on the route.
  auto* acceptAsShown = new AcceptCompletionAsShown(edit);
  box.installEventFilter(acceptAsShown);
  edit.installEventFilter(acceptAsShown);
}

QString ComboText(const QComboBox& box) {
  return box.currentText();
}

void SetOuterGeometry(QWidget& window, const QRect& outer) {
  // A move before the native window exists makes the position that of the frame.
  window.move(outer.topLeft());
  window.winId();  // the native window, whose frame some window systems know at once
  auto* geometry = new OuterGeometry(window, outer);
  geometry->Apply();
  geometry->Watch();
}

QColor Color3DLight() {
#ifdef Q_OS_WIN
  // Qt's palette on Windows carries the system colour COLOR_3DLIGHT as Midlight.
  return QApplication::palette().color(QPalette::Midlight);
#else
  return QColor(0xE3, 0xE3, 0xE3);  // the value Windows gives cl3DLight
#endif
}

QFont MsSansSerif8() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

void ConnectClick(QAbstractButton& button, QObject& context, std::function<void()> command) {
  QObject::connect(&button, &QAbstractButton::clicked, &context,
                   [command = std::move(command)] { RunCommand(command); });
}

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

}  // namespace pocken::platform
