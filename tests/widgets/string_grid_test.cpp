// The string grid on its own, driven as a user drives it: real clicks on its cells and its
// header, real keys, a real drag.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "tests/support/grid_gestures.h"
#include "widgets/string_grid.h"

using pocken::test_support::CellCentre;
using pocken::test_support::ClickCell;
using pocken::test_support::MakeGestures;
using pocken::widgets::Cell;
using pocken::widgets::CreateStringGrid;
using pocken::widgets::CurrentRow;
using pocken::widgets::RowCount;
using pocken::widgets::SetCell;
using pocken::widgets::SetRowCount;
using pocken::widgets::StringGridSettings;

Q_DECLARE_METATYPE(StringGridSettings)

namespace {

// The three grids of the form: the patients, the healer tally and the bands.
const QRect kLargeGeometry(48, 48, 473, 241);
const StringGridSettings kLarge{5, 138, 80, 24};
const QRect kTallyGeometry(760, 56, 193, 177);
const StringGridSettings kTally{2, 5, 64, 24};
const QRect kBandGeometry(760, 272, 193, 225);
const StringGridSettings kBands{2, 8, 64, 24};

}  // namespace

class StringGridTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  const std::unique_ptr<QPointingDevice> touchScreen_{QTest::createTouchDevice()};

  // A grid in a shown and active window of its own.
  QTableWidget* ShowGrid(const QRect& geometry, const StringGridSettings& settings) {
    window_ = std::make_unique<QWidget>();
    window_->resize(1044, 540);
    QTableWidget* grid =
        CreateStringGrid(window_.get(), QStringLiteral("grid"), geometry, settings);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) return nullptr;
    grid->setFocus();
    return grid;
  }

  void Tap(QTableWidget* grid, QPoint at) {
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).press(0, at);
    QTest::qWait(50);
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).release(0, at);
  }

  // A finger drawn in even steps, as a swipe moves, a frame of the screen apart.
  void Swipe(QTableWidget* grid, QPoint from, QPoint to, int durationMs) {
    const int steps = std::max(durationMs / 16, 2);
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).press(0, from);
    for (int step = 1; step <= steps; ++step) {
      QTest::qWait(durationMs / steps);
      QTest::touchEvent(grid->viewport(), touchScreen_.get())
          .move(0, from + (to - from) * step / steps);
    }
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).release(0, to);
  }

  // The data row shown at a place of the grid's viewport.
  static int RowAt(QTableWidget* grid, QPoint at) { return grid->rowAt(at.y()) + 1; }

 private slots:
  void cleanup() { window_.reset(); }

  void aGridIsAFixedReadOnlyDisplay_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<StringGridSettings>("settings");
    QTest::newRow("5 columns, 137 data rows") << kLargeGeometry << kLarge;
    QTest::newRow("2 columns, 4 data rows") << kTallyGeometry << kTally;
    QTest::newRow("2 columns, 7 data rows") << kBandGeometry << kBands;
  }

  void aGridIsAFixedReadOnlyDisplay() {
    QFETCH(QRect, geometry);
    QFETCH(StringGridSettings, settings);
    QTableWidget* grid = ShowGrid(geometry, settings);
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->objectName(), QStringLiteral("grid"));
    QCOMPARE(grid->geometry(), geometry);
    QCOMPARE(grid->columnCount(), settings.colCount);
    QCOMPARE(grid->rowCount(), settings.rowCount - 1);
    QCOMPARE(RowCount(*grid), settings.rowCount);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(grid->showGrid());
    QVERIFY(!grid->isSortingEnabled());
    QVERIFY(!grid->tabKeyNavigation());
    QVERIFY(!grid->verticalHeader()->isVisible());
    QHeaderView* header = grid->horizontalHeader();
    QVERIFY(header->isVisible());
    QCOMPARE(header->height(), settings.defaultRowHeight);
    QVERIFY(!header->sectionsClickable());
    QVERIFY(!header->highlightSections());
    QVERIFY(!header->sectionsMovable());
    QVERIFY(!grid->verticalHeader()->sectionsMovable());
    for (int col = 0; col < settings.colCount; ++col) {
      QCOMPARE(grid->columnWidth(col), settings.defaultColWidth);
      QCOMPARE(header->sectionResizeMode(col), QHeaderView::Fixed);
    }
    for (int row = 0; row < grid->rowCount(); ++row) {
      QCOMPARE(grid->rowHeight(row), settings.defaultRowHeight);
      QCOMPARE(grid->verticalHeader()->sectionResizeMode(row), QHeaderView::Fixed);
      for (int col = 0; col < settings.colCount; ++col) {
        QVERIFY(!(grid->item(row, col)->flags() & Qt::ItemIsEditable));
      }
    }
    QCOMPARE(CurrentRow(*grid), 1);
  }

  void cellsCountTheHeaderAsRow0() {
    QTableWidget* grid = ShowGrid(kTallyGeometry, kTally);
    QVERIFY(grid != nullptr);
    SetCell(*grid, 1, 0, QStringLiteral("Patienten"));
    SetCell(*grid, 1, 1, QStringLiteral("first"));
    SetCell(*grid, 0, 4, QStringLiteral("last"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Patienten"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("first"));
    QCOMPARE(grid->item(3, 0)->text(), QStringLiteral("last"));
    QCOMPARE(Cell(*grid, 1, 0), QStringLiteral("Patienten"));
    QCOMPARE(Cell(*grid, 1, 1), QStringLiteral("first"));
    QCOMPARE(Cell(*grid, 0, 4), QStringLiteral("last"));
    QCOMPARE(Cell(*grid, 0, 2), QString());
  }

  void rowCountsKeepTheHeaderRow_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("the header alone") << 1 << 1;
    QTest::newRow("none keeps the header") << 0 << 1;
    QTest::newRow("fewer") << 3 << 3;
    QTest::newRow("more") << 9 << 9;
  }

  void rowCountsKeepTheHeaderRow() {
    QFETCH(int, asked);
    QFETCH(int, rowCount);
    QTableWidget* grid = ShowGrid(kTallyGeometry, kTally);
    QVERIFY(grid != nullptr);
    SetCell(*grid, 0, 0, QStringLiteral("Heiler"));
    SetCell(*grid, 0, 2, QStringLiteral("kept or dropped"));
    SetRowCount(*grid, asked);
    QCOMPARE(RowCount(*grid), rowCount);
    QCOMPARE(grid->rowCount(), rowCount - 1);
    QCOMPARE(Cell(*grid, 0, 0), QStringLiteral("Heiler"));
    QVERIFY(grid->horizontalHeader()->isVisible());
    // New rows are empty display cells; rows that were dropped come back empty.
    SetRowCount(*grid, 9);
    QCOMPARE(Cell(*grid, 0, 2), rowCount > 2 ? QStringLiteral("kept or dropped") : QString());
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int col = 0; col < grid->columnCount(); ++col) {
        QVERIFY(grid->item(row, col) != nullptr);
        QVERIFY(!(grid->item(row, col)->flags() & Qt::ItemIsEditable));
      }
    }
  }

  void clickingTheHeaderSelectsNothing_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<StringGridSettings>("settings");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("5 columns") << kLargeGeometry << kLarge << int(Qt::NoModifier);
    QTest::newRow("5 columns with Shift") << kLargeGeometry << kLarge << int(Qt::ShiftModifier);
    QTest::newRow("5 columns with Ctrl") << kLargeGeometry << kLarge << int(Qt::ControlModifier);
    QTest::newRow("2 columns") << kBandGeometry << kBands << int(Qt::NoModifier);
  }

  void clickingTheHeaderSelectsNothing() {
    QFETCH(QRect, geometry);
    QFETCH(StringGridSettings, settings);
    QFETCH(int, modifiers);
    QTableWidget* grid = ShowGrid(geometry, settings);
    QVERIFY(grid != nullptr);
    grid->setCurrentCell(2, 0);
    const QModelIndexList selectedBefore = grid->selectionModel()->selectedIndexes();
    QCOMPARE(selectedBefore.size(), 1);
    QHeaderView* header = grid->horizontalHeader();
    for (int col = 0; col < grid->columnCount(); ++col) {
      const QPoint inSection(header->sectionViewportPosition(col) + 10, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                        inSection);
      QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                         inSection);
    }
    QCOMPARE(grid->selectionModel()->selectedIndexes(), selectedBefore);
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(CurrentRow(*grid), 3);
  }

  void aGridCannotBeEdited() {
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    SetCell(*grid, 1, 2, QStringLiteral("7"));
    ClickCell(grid, 2, 1);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 2, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, QStringLiteral("99"));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(grid->findChildren<QLineEdit*>().isEmpty());  // no editor opened
    QCOMPARE(Cell(*grid, 1, 2), QStringLiteral("7"));
  }

  void theCurrentRowFollowsClicksAndKeysWithinTheDataRows() {
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    ClickCell(grid, 3, 2);
    QCOMPARE(CurrentRow(*grid), 3);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(CurrentRow(*grid), 4);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(CurrentRow(*grid), 137);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(CurrentRow(*grid), 137);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(CurrentRow(*grid), 1);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(CurrentRow(*grid), 1);
  }

  void scrollBarsShowOnlyWhereTheCellsDoNotFit_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<StringGridSettings>("settings");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("137 rows of 5 columns") << kLargeGeometry << kLarge << 138 << true;
    QTest::newRow("7 rows of 2 columns") << kBandGeometry << kBands << 8 << false;
    QTest::newRow("4 rows of 2 columns") << kTallyGeometry << kTally << 5 << false;
    QTest::newRow("5 rows fit as well") << kTallyGeometry << kTally << 6 << false;
    QTest::newRow("8 rows do not") << kTallyGeometry << kTally << 9 << true;
  }

  void scrollBarsShowOnlyWhereTheCellsDoNotFit() {
    QFETCH(QRect, geometry);
    QFETCH(StringGridSettings, settings);
    QFETCH(int, rowCount);
    QFETCH(bool, vertical);
    QTableWidget* grid = ShowGrid(geometry, settings);
    QVERIFY(grid != nullptr);
    SetRowCount(*grid, rowCount);
    QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QTRY_COMPARE(grid->verticalScrollBar()->isVisible(), vertical);
    QVERIFY(!grid->horizontalScrollBar()->isVisible());  // the columns fit
  }

  // Steps as MakeGestures takes them; column 5 lies beside the last column, row 5 of the short
  // grid below its last row.
  void markingABlockLeavesTheCurrentCellWhereItBegan_data() {
    QTest::addColumn<bool>("shortGrid");  // 4 data rows, else 137
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QPoint>("current");  // column, row
    QTest::addColumn<QRect>("block");     // columns and rows it spans
    const auto block = [](int left, int top, int right, int bottom) {
      return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QTest::newRow("drag down from row 2 to row 4")
        << false << QStringList{"drag 2 0 4 2"} << QPoint(0, 2) << block(0, 2, 2, 4);
    QTest::newRow("drag up from row 4 to row 2")
        << false << QStringList{"drag 4 2 2 0"} << QPoint(2, 4) << block(0, 2, 2, 4);
    QTest::newRow("drag beside the last column")
        << false << QStringList{"drag 3 1 5 5"} << QPoint(1, 3) << block(1, 3, 4, 5);
    QTest::newRow("Shift+click") << false << QStringList{"click 2 0", "shift-click 4 2"}
                                 << QPoint(0, 2) << block(0, 2, 2, 4);
    QTest::newRow("a second Shift+click grows from the same cell")
        << false << QStringList{"click 2 0", "shift-click 4 2", "shift-click 6 0"} << QPoint(0, 2)
        << block(0, 2, 0, 6);
    QTest::newRow("Shift+click above the current cell")
        << false << QStringList{"click 5 3", "shift-click 2 1"} << QPoint(3, 5)
        << block(1, 2, 3, 5);
    QTest::newRow("Shift+drag") << false << QStringList{"click 2 0", "shift-drag 4 2 6 3"}
                                << QPoint(0, 2) << block(0, 2, 3, 6);
    QTest::newRow("Shift+Down twice and Shift+Right")
        << false << QStringList{"click 2 0", "key Shift+Down", "key Shift+Down", "key Shift+Right"}
        << QPoint(0, 2) << block(0, 2, 1, 4);
    QTest::newRow("Shift+Up takes the block back")
        << false
        << QStringList{"click 2 0", "key Shift+Down", "key Shift+Down", "key Shift+Down",
                       "key Shift+Up"}
        << QPoint(0, 2) << block(0, 2, 0, 4);
    QTest::newRow("Shift+Up stops at row 1")
        << false << QStringList{"click 2 0", "key Shift+Up", "key Shift+Up"} << QPoint(0, 2)
        << block(0, 1, 0, 2);
    QTest::newRow("Shift+Down goes on from a dragged block")
        << false << QStringList{"drag 2 0 4 2", "key Shift+Down"} << QPoint(0, 2)
        << block(0, 2, 2, 5);
    QTest::newRow("Ctrl+Shift+End marks to the last cell")
        << false << QStringList{"click 2 1", "key Ctrl+Shift+End"} << QPoint(1, 2)
        << block(1, 2, 4, 137);
    QTest::newRow("Shift+Home marks to the first column")
        << false << QStringList{"click 3 3", "key Shift+Home"} << QPoint(3, 3) << block(0, 3, 3, 3);
    QTest::newRow("a plain arrow moves the current cell and ends the block")
        << false << QStringList{"click 2 0", "shift-click 4 2", "key Down"} << QPoint(0, 3)
        << block(0, 3, 0, 3);
    QTest::newRow("a plain click ends the block")
        << false << QStringList{"drag 2 0 4 2", "click 6 1"} << QPoint(1, 6) << block(1, 6, 1, 6);
    QTest::newRow("Ctrl+click acts as a plain click")
        << false << QStringList{"click 2 0", "ctrl-click 5 0"} << QPoint(0, 5) << block(0, 5, 0, 5);
    QTest::newRow("Ctrl+click inside a block acts as a plain click")
        << false << QStringList{"drag 2 0 4 2", "ctrl-click 3 1"} << QPoint(1, 3)
        << block(1, 3, 1, 3);
    QTest::newRow("a click beside the cells changes nothing")
        << false << QStringList{"click 3 0", "click 3 5"} << QPoint(0, 3) << block(0, 3, 0, 3);
    QTest::newRow("a click beside the cells keeps a block")
        << false << QStringList{"drag 2 0 4 2", "click 6 5"} << QPoint(0, 2) << block(0, 2, 2, 4);
    QTest::newRow("a Shift+click beside the cells keeps a block")
        << false << QStringList{"drag 2 0 4 2", "shift-click 6 5"} << QPoint(0, 2)
        << block(0, 2, 2, 4);
    // Only the left button points at a cell.
    for (const char* button : {"right", "middle"}) {
      const auto gesture = [button](const char* modifiers, const char* rest) {
        return QStringLiteral("%1%2-%3").arg(modifiers, button, rest);
      };
      const auto row = [button](const char* what) {
        return QStringLiteral("%1: %2").arg(button, what).toUtf8();
      };
      QTest::newRow(row("a click moves nothing").constData())
          << false << QStringList{"click 2 0", gesture("", "click 6 1")} << QPoint(0, 2)
          << block(0, 2, 0, 2);
      QTest::newRow(row("a Shift+click marks nothing").constData())
          << false << QStringList{"click 2 0", gesture("shift-", "click 6 0")} << QPoint(0, 2)
          << block(0, 2, 0, 2);
      QTest::newRow(row("a Ctrl+click moves nothing").constData())
          << false << QStringList{"click 2 0", gesture("ctrl-", "click 6 0")} << QPoint(0, 2)
          << block(0, 2, 0, 2);
      QTest::newRow(row("a click inside a block keeps it").constData())
          << false << QStringList{"drag 2 0 4 2", gesture("", "click 3 1")} << QPoint(0, 2)
          << block(0, 2, 2, 4);
      QTest::newRow(row("a Shift+click keeps a block").constData())
          << false << QStringList{"drag 2 0 4 2", gesture("shift-", "click 6 3")} << QPoint(0, 2)
          << block(0, 2, 2, 4);
      QTest::newRow(row("a drag marks nothing").constData())
          << false << QStringList{"click 2 0", gesture("", "drag 3 0 6 2")} << QPoint(0, 2)
          << block(0, 2, 0, 2);
      QTest::newRow(row("a double-click moves nothing").constData())
          << false << QStringList{"click 2 0", gesture("", "double-click 5 0")} << QPoint(0, 2)
          << block(0, 2, 0, 2);
    }
    QTest::newRow("a click below the last row changes nothing")
        << true << QStringList{"click 3 1", "click 5 1"} << QPoint(1, 3) << block(1, 3, 1, 3);
    QTest::newRow("a Ctrl+click below the last row keeps a block")
        << true << QStringList{"drag 1 0 3 1", "ctrl-click 5 0"} << QPoint(0, 1)
        << block(0, 1, 1, 3);
  }

  void markingABlockLeavesTheCurrentCellWhereItBegan() {
    QFETCH(bool, shortGrid);
    QFETCH(QStringList, steps);
    QFETCH(QPoint, current);
    QFETCH(QRect, block);
    QTableWidget* grid =
        shortGrid ? ShowGrid(kTallyGeometry, kTally) : ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    MakeGestures(grid, steps);
    QCOMPARE(QPoint(grid->currentColumn(), CurrentRow(*grid)), current);
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(QRect(QPoint(ranges[0].leftColumn(), ranges[0].topRow() + 1),
                   QPoint(ranges[0].rightColumn(), ranges[0].bottomRow() + 1)),
             block);
  }

  // A finger on a tablet: a tap acts as a left click the moment the finger lifts, however soon
  // it follows the tap before; a swipe scrolls the grid about as far as the finger moved and
  // leaves its current cell and marking where they were.
  void tapsFollowOneAnotherAtAHandsPace_data() {
    QTest::addColumn<int>("paceMs");
    QTest::newRow("0.15 s apart") << 150;
    QTest::newRow("0.25 s apart") << 250;
    QTest::newRow("0.4 s apart") << 400;
  }

  void tapsFollowOneAnotherAtAHandsPace() {
    QFETCH(int, paceMs);
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    ClickCell(grid, 2, 0);
    for (const QPoint& cell : {QPoint(1, 5), QPoint(3, 9), QPoint(0, 3), QPoint(0, 4)}) {
      QTest::qWait(paceMs);
      Tap(grid, CellCentre(grid, cell.y(), cell.x()));
      QCOMPARE(QPoint(grid->currentColumn(), CurrentRow(*grid)), cell);
      QCOMPARE(grid->selectedItems(), QList<QTableWidgetItem*>{grid->item(cell.y() - 1, cell.x())});
    }
  }

  void aTapBesideTheCellsMovesNothing() {
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    ClickCell(grid, 2, 1);
    Tap(grid, CellCentre(grid, 4, 5));
    QCOMPARE(QPoint(grid->currentColumn(), CurrentRow(*grid)), QPoint(1, 2));
  }

  void aSwipeMovesTheGridAsFarAsTheFinger_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::newRow("3 rows, slowly") << 3 << 900 << 2 << 4;
    QTest::newRow("7 rows, slowly") << 7 << 1200 << 6 << 8;
    QTest::newRow("3 rows, a quick flick") << 3 << 120 << 2 << 10;
    QTest::newRow("7 rows, a quick flick") << 7 << 200 << 6 << 22;
  }

  void aSwipeMovesTheGridAsFarAsTheFinger() {
    QFETCH(int, rows);
    QFETCH(int, durationMs);
    QFETCH(int, fewest);
    QFETCH(int, most);
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    ClickCell(grid, 2, 0);
    QScrollBar& bar = *grid->verticalScrollBar();
    const QPoint from = CellCentre(grid, 50, 2);
    const int start = bar.value();
    Swipe(grid, from, from - QPoint(0, rows * kLarge.defaultRowHeight), durationMs);
    QTest::qWait(500);  // any coast is over
    const int moved = bar.value() - start;
    QVERIFY2(moved >= fewest && moved <= most,
             qPrintable(QStringLiteral("moved %1 rows").arg(moved)));
    Swipe(grid, from, from + QPoint(0, rows * kLarge.defaultRowHeight), 1000);
    QTest::qWait(500);
    QCOMPARE(bar.value(), start + moved - rows);  // and back with a slow finger, row for row
    QCOMPARE(CurrentRow(*grid), 2);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(grid->selectedItems(), QList<QTableWidgetItem*>{grid->item(1, 0)});
  }

  // A finger on a coasting grid holds it where it is, and its tap takes the row it lands on.
  void aTapOnACoastingGridStopsItAndTakesTheRowUnderTheFinger() {
    QTableWidget* grid = ShowGrid(kLargeGeometry, kLarge);
    QVERIFY(grid != nullptr);
    const QPoint from = CellCentre(grid, 8, 1);
    Swipe(grid, from, from - QPoint(0, 6 * kLarge.defaultRowHeight), 100);
    QTest::qWait(60);
    const int shownAtTheTap = grid->verticalScrollBar()->value();
    const QPoint finger = from - QPoint(0, 3 * kLarge.defaultRowHeight);
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).press(0, finger);
    const int rowUnderTheFinger = RowAt(grid, finger);
    QTest::qWait(400);
    QTest::touchEvent(grid->viewport(), touchScreen_.get()).release(0, finger);
    QCOMPARE(grid->verticalScrollBar()->value(), shownAtTheTap);
    QCOMPARE(CurrentRow(*grid), rowUnderTheFinger);
  }

  void typingInAGridMovesNothing_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<StringGridSettings>("settings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the text of a later row") << kLargeGeometry << kLarge << 2 << "5";
    QTest::newRow("a longer text") << kLargeGeometry << kLarge << 2 << "137";
    QTest::newRow("a letter of the next row") << kBandGeometry << kBands << 3 << "s";
    QTest::newRow("the initial of another row") << kTallyGeometry << kTally << 1 << "E";
  }

  void typingInAGridMovesNothing() {
    QFETCH(QRect, geometry);
    QFETCH(StringGridSettings, settings);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QTableWidget* grid = ShowGrid(geometry, settings);
    QVERIFY(grid != nullptr);
    const QStringList texts{"Tamberic", "Elvane", "sterbend", "schwach", "5", "137"};
    for (int n = 1; n < RowCount(*grid); ++n) SetCell(*grid, 0, n, texts[(n - 1) % texts.size()]);
    ClickCell(grid, row, 0);
    QTest::keyClicks(grid, typed);
    QCOMPARE(CurrentRow(*grid), row);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(grid->selectedItems(), QList<QTableWidgetItem*>{grid->item(row - 1, 0)});
  }
};

QTEST_MAIN(StringGridTest)
#include "string_grid_test.moc"
