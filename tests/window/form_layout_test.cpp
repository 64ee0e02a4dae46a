// The main window's form as the user sees it and a screen reader tells it: its place, size,
// colour and font, the controls' places, sizes and fixed texts, the tab order, the grids and
// the healer box as they start, and every control's role and name.

#include <cstdlib>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>

#include "model/roster.h"
#include "platform/screen_fit.h"
#include "tests/support/grid_gestures.h"
#include "tests/window/form_fixture.h"
#include "widgets/string_grid.h"

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#endif

using pocken::Roster;
using pocken::test_support::ClickCell;
using pocken::test_support::FormFixture;

class FormLayoutTest : public QObject, protected FormFixture {
  Q_OBJECT

 private:
  // The margin that the style keeps on either side of a cell's text.
  static int CellTextMargin(const QTableWidget& grid) {
    return grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  }

  // A grid's cell as the grid paints it, inside its grid lines.
  static QRect CellArea(const QTableWidget& grid, int col, int row) {
    return grid.visualItemRect(grid.item(row - 1, col));
  }

  // The width that a fixed text of the form has in its control: a grid's cell or header
  // section less the style's margins, a button's contents, or a caption's place up to its
  // count. col and row address a grid's cell, row 0 its header.
  static int RoomFor(QWidget* control, int col, int row) {
    if (auto* grid = qobject_cast<QTableWidget*>(control)) {
      if (row > 0) return CellArea(*grid, col, row).width() - 2 * CellTextMargin(*grid);
      const QHeaderView* header = grid->horizontalHeader();
      return header->sectionSize(col) -
             2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      return button->style()
          ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
          .width();
    }
    auto* caption = qobject_cast<QLabel*>(control);
    return caption->buddy()->x() - caption->x();
  }

  static QString TextOf(QWidget* control, int col, int row) {
    if (auto* grid = qobject_cast<QTableWidget*>(control)) return Cell(grid, col, row);
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    return qobject_cast<QLabel*>(control)->text();
  }

 private slots:
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  // ---- the fresh window -------------------------------------------------------

  void freshWindowShowsOnlyTheFixedTexts() {
    QCOMPARE(form().windowTitle(), kTitle);
    QCOMPARE(PatientRow(0),
             (QStringList{"ID", "LeP", "Krankheitstag", "Behandelnder", "Anbehandelt?"}));
    QCOMPARE(Cell(tallyGrid, 0, 0), QStringLiteral("Heiler"));
    QCOMPARE(Cell(tallyGrid, 1, 0), QStringLiteral("Patienten"));
    QCOMPARE(Cell(bandGrid, 0, 0), QStringLiteral("Zustand"));
    QCOMPARE(Cell(bandGrid, 1, 0), QStringLiteral("Nivesen"));
    QStringList bandNames;
    for (int row = 1; row <= 7; ++row) bandNames << Cell(bandGrid, 0, row);
    QCOMPARE(bandNames, BandNames());
    QCOMPARE(Bands(), QStringList(7, QString()));

    QCOMPARE(patientGrid->rowCount(), 137);
    for (int n = 1; n <= 137; ++n) QCOMPARE(PatientRow(n), QStringList(5, QString()));
    QCOMPARE(Rows(tallyGrid), 5);
    QCOMPARE(Tally(), QStringList(4, QStringLiteral(":")));

    QCOMPARE(healedCaption->text(), QStringLiteral("Geheilt:"));
    QCOMPARE(deadCaption->text(), QStringLiteral("Tot:"));
    QCOMPARE(lastDayCaption->text(), QStringLiteral("Letzter Tag:"));
    QCOMPARE(healedCount->text(), QString());
    QCOMPARE(deadCount->text(), QString());
    QCOMPARE(lastDayCount->text(), QString());

    QCOMPARE(pocken::widgets::CurrentRow(*patientGrid), 1);
    QCOMPARE(patientGrid->currentRow(), 0);
    QCOMPARE(healerBox->currentText(), QStringLiteral("Heiler"));

    // The game seeded the generator once and drew nothing; start-up drew no roster.
    QCOMPARE(Random().randomizeCalls(), 1);
    QVERIFY(Random().requests().empty());
    QVERIFY(roster() == Roster{});
  }

  void windowHasItsPlaceSizeColourAndFont() {
    // Its place, moved onto the screen where the screen lacks room (tests/platform).
    QCOMPARE(form().frameGeometry(),
             pocken::platform::FitOnScreen(QRect(261, 209, 1044, 540),
                                           form().screen()->availableGeometry()));
#ifdef Q_OS_WIN
    // The system's cl3DLight, asked of Windows.
    const COLORREF system = GetSysColor(COLOR_3DLIGHT);
    const QColor light(GetRValue(system), GetGValue(system), GetBValue(system));
#else
    const QColor light(0xE3, 0xE3, 0xE3);  // the value Windows gives cl3DLight
#endif
    QCOMPARE(form().palette().color(QPalette::Window), light);
    QVERIFY(form().autoFillBackground());
    const QFont font = form().font();
    QCOMPARE(font.families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(font.styleHint(), QFont::SansSerif);
    // Where "MS Sans Serif" is missing, the font resolved must still be one of the plain
    // sans-serif fallbacks, not whatever font the system picks first.
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(font.families().contains(resolved), qPrintable(resolved));
    QVERIFY(form().isWindow());
    QVERIFY(!(form().windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(form().minimumSize() != form().maximumSize());  // resizable
  }

  void resizingMovesNoControl() {
    QList<QRect> before;
    const QList<QWidget*> children =
        form().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) before << child->geometry();
    form().resize(1300, 700);
    QTest::qWait(10);
    form().resize(400, 300);
    QTest::qWait(10);
    QList<QRect> after;
    for (QWidget* child : children) after << child->geometry();
    QCOMPARE(after, before);
  }

  void controlsHaveTheirPlacesSizesAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("patientGrid") << "patientGrid" << QRect(48, 48, 473, 241) << QString();
    QTest::newRow("healerBox") << "healerBox" << QRect(544, 48, 177, 21) << QString();
    QTest::newRow("assignButton") << "assignButton" << QRect(544, 96, 177, 41) << "Heiler zuweisen";
    QTest::newRow("treatButton") << "treatButton" << QRect(544, 160, 177, 41) << "Behandeln";
    QTest::newRow("effectButton") << "effectButton" << QRect(544, 224, 81, 41) << "Sondereffekt";
    QTest::newRow("nextDayButton")
        << "nextDayButton" << QRect(48, 320, 625, 57) << QStringLiteral("Nächster Tag");
    QTest::newRow("resetButton") << "resetButton" << QRect(144, 408, 113, 41) << "Reset";
    QTest::newRow("saveButton") << "saveButton" << QRect(416, 408, 75, 25) << "Speichern";
    QTest::newRow("loadButton") << "loadButton" << QRect(520, 408, 75, 25) << "Laden";
    QTest::newRow("tallyGrid") << "tallyGrid" << QRect(760, 56, 193, 177) << QString();
    QTest::newRow("healingButton") << "healingButton" << QRect(648, 224, 73, 41) << "Sonderheilung";
    QTest::newRow("bandGrid") << "bandGrid" << QRect(760, 272, 193, 225) << QString();
  }

  void controlsHaveTheirPlacesSizesAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = form().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), caption);
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }

  void labelsHaveTheirPlacesTextsAndColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor plain = QApplication::palette().color(QPalette::WindowText);
    QTest::newRow("healedCaption") << "healedCaption" << QPoint(48, 408) << "Geheilt:" << plain;
    QTest::newRow("healedCount") << "healedCount" << QPoint(96, 408) << QString()
                                 << QColor(0, 128, 0);
    QTest::newRow("deadCaption") << "deadCaption" << QPoint(48, 432) << "Tot:" << plain;
    QTest::newRow("deadCount") << "deadCount" << QPoint(96, 432) << QString() << QColor(255, 0, 0);
    QTest::newRow("lastDayCaption")
        << "lastDayCaption" << QPoint(48, 464) << "Letzter Tag:" << plain;
    QTest::newRow("lastDayCount") << "lastDayCount" << QPoint(112, 464) << QString() << plain;
  }

  void labelsHaveTheirPlacesTextsAndColours() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    auto* label = form().findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(label != nullptr);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    if (!text.isEmpty()) QCOMPARE(label->size(), label->sizeHint());
  }

  void numberLabelsTakeTheSizeOfTheirText() {
    Arrange([&](Roster& r) { r.healedCount = 123456; });
    Redraw();
    QCOMPARE(healedCount->text(), QStringLiteral("123456"));
    QCOMPARE(healedCount->size(), healedCount->sizeHint());
    const int wide = healedCount->width();
    Arrange([&](Roster& r) { r.healedCount = 1; });
    Redraw();
    QCOMPARE(healedCount->size(), healedCount->sizeHint());
    QVERIFY(healedCount->width() < wide);
    QCOMPARE(healedCount->pos(), QPoint(96, 408));
  }

  // Every fixed text of the form fits its control in the form's font: none is cut.
  void fixedTextsFitTheirControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("col");  // a grid's cell (row 0: its header); else unused
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    const QStringList patientHeaders{"ID", "LeP", "Krankheitstag", "Behandelnder", "Anbehandelt?"};
    for (int col = 0; col < 5; ++col) {
      QTest::addRow("sgKranke header %d", col) << "patientGrid" << col << 0 << patientHeaders[col];
    }
    QTest::newRow("sgPat header 0") << "tallyGrid" << 0 << 0 << "Heiler";
    QTest::newRow("sgPat header 1") << "tallyGrid" << 1 << 0 << "Patienten";
    QTest::newRow("sgZustand header 0") << "bandGrid" << 0 << 0 << "Zustand";
    QTest::newRow("sgZustand header 1") << "bandGrid" << 1 << 0 << "Nivesen";
    for (int row = 1; row <= 7; ++row) {
      QTest::addRow("sgZustand band %d", row) << "bandGrid" << 0 << row << BandNames()[row - 1];
    }
    const char* const buttons[][2] = {{"assignButton", "Heiler zuweisen"},
                                      {"treatButton", "Behandeln"},
                                      {"effectButton", "Sondereffekt"},
                                      {"nextDayButton", "Nächster Tag"},
                                      {"resetButton", "Reset"},
                                      {"saveButton", "Speichern"},
                                      {"loadButton", "Laden"},
                                      {"healingButton", "Sonderheilung"}};
    for (const auto& [name, caption] : buttons) {
      QTest::newRow(name) << name << 0 << 0 << QString::fromUtf8(caption);
    }
    QTest::newRow("healedCaption") << "healedCaption" << 0 << 0 << "Geheilt:";
    QTest::newRow("deadCaption") << "deadCaption" << 0 << 0 << "Tot:";
    QTest::newRow("lastDayCaption") << "lastDayCaption" << 0 << 0 << "Letzter Tag:";
  }

  void fixedTextsFitTheirControls() {
    QFETCH(QString, name);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    auto* control = form().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control != nullptr);
    QCOMPARE(TextOf(control, col, row), text);
    auto* grid = qobject_cast<QTableWidget*>(control);
    const QFont font =
        grid != nullptr && row == 0 ? grid->horizontalHeader()->font() : control->font();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const int room = RoomFor(control, col, row);
    QVERIFY2(width <= room, qPrintable(QStringLiteral("\"%1\" is %2 pixels wide in %3, room %4")
                                           .arg(text)
                                           .arg(width)
                                           .arg(QFontInfo(font).family())
                                           .arg(room)));
  }

  // What the user sees of a band's name: its last inked column lies inside the cell's right
  // margin, not at the edge where the cell would cut it.
  void bandNamesEndBeforeTheRightMarginOfTheirCells_data() {
    QTest::addColumn<int>("row");
    for (int row = 1; row <= 7; ++row) {
      QTest::newRow(qPrintable(BandNames()[row - 1])) << row;
    }
  }

  void bandNamesEndBeforeTheRightMarginOfTheirCells() {
    QFETCH(int, row);
    const QTableWidget& grid = *bandGrid;
    const QRect area = CellArea(grid, 0, row);
    const QImage cell = grid.viewport()->grab(area).toImage();
    QCOMPARE(cell.size(), area.size());
    const QRgb background = cell.pixel(0, 0);
    int lastInked = -1;
    for (int x = 0; x < cell.width(); ++x) {
      for (int y = 0; y < cell.height(); ++y) {
        const QRgb pixel = cell.pixel(x, y);
        if (std::abs(qGray(pixel) - qGray(background)) > 48) lastInked = x;
      }
    }
    QVERIFY2(lastInked >= 0, "the name is drawn");
    QVERIFY2(
        lastInked < area.width() - CellTextMargin(grid),
        qPrintable(QStringLiteral("inked up to column %1 of %2").arg(lastInked).arg(area.width())));
  }

  void tabMovesThroughTheControlsInTheirOrder() {
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    patientGrid->setFocus(Qt::OtherFocusReason);
    const QList<QWidget*> order{patientGrid,   healerBox,   assignButton, treatButton, effectButton,
                                nextDayButton, resetButton, saveButton,   loadButton,  tallyGrid,
                                healingButton, bandGrid,    patientGrid};
    QCOMPARE(QApplication::focusWidget(), patientGrid);
    for (int k = 1; k < order.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(
          focused == order[k] || (focused != nullptr && focused->parentWidget() == order[k]),
          qPrintable(
              QStringLiteral("step %1: %2").arg(k).arg(focused ? focused->objectName() : "none")));
    }
    // Tab leaves a grid instead of moving its current cell.
    QCOMPARE(patientGrid->currentRow(), 0);
    QCOMPARE(patientGrid->currentColumn(), 0);
  }

  // ---- a screen reader ----------------------------------------------------------

  void everyControlHasARoleAndAName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("spoken");  // the accessible name, before any redraw
    const int table = QAccessible::Table;
    const int button = QAccessible::Button;
    const int text = QAccessible::StaticText;
    QTest::newRow("patientGrid") << "patientGrid" << table << "Kranke";
    QTest::newRow("healerBox") << "healerBox" << int(QAccessible::ComboBox) << "Heiler";
    QTest::newRow("assignButton") << "assignButton" << button << "Heiler zuweisen";
    QTest::newRow("treatButton") << "treatButton" << button << "Behandeln";
    QTest::newRow("effectButton") << "effectButton" << button << "Sondereffekt";
    QTest::newRow("nextDayButton") << "nextDayButton" << button << QStringLiteral("Nächster Tag");
    QTest::newRow("resetButton") << "resetButton" << button << "Reset";
    QTest::newRow("saveButton") << "saveButton" << button << "Speichern";
    QTest::newRow("loadButton") << "loadButton" << button << "Laden";
    QTest::newRow("tallyGrid") << "tallyGrid" << table << "Patienten je Heiler";
    QTest::newRow("healingButton") << "healingButton" << button << "Sonderheilung";
    QTest::newRow("bandGrid") << "bandGrid" << table << "Nivesen je Zustand";
    QTest::newRow("healedCaption") << "healedCaption" << text << "Geheilt:";
    QTest::newRow("healedCount") << "healedCount" << text << "Geheilt:";
    QTest::newRow("deadCaption") << "deadCaption" << text << "Tot:";
    QTest::newRow("deadCount") << "deadCount" << text << "Tot:";
    QTest::newRow("lastDayCaption") << "lastDayCaption" << text << "Letzter Tag:";
    QTest::newRow("lastDayCount") << "lastDayCount" << text << "Letzter Tag:";
  }

  void everyControlHasARoleAndAName() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, spoken);
    auto* control = form().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control != nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Role(role));
    QCOMPARE(face->text(QAccessible::Name), spoken);
  }

  void noControlIsNameless() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form());
    QCOMPARE(window->text(QAccessible::Name), kTitle);
    const QList<QWidget*> controls =
        form().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 18);
    for (QWidget* control : controls) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(face != nullptr && face->role() != QAccessible::NoRole &&
                   !face->text(QAccessible::Name).isEmpty(),
               qPrintable(control->objectName()));
      QCOMPARE(face->parent(), window);
    }
  }

  void theCountsAreNamedWithTheirCaptions_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");  // after a reset
    QTest::newRow("healed") << "healedCount"
                            << "healedCaption"
                            << "Geheilt: 1";
    QTest::newRow("dead") << "deadCount"
                          << "deadCaption"
                          << "Tot: 0";
    QTest::newRow("last day") << "lastDayCount"
                              << "lastDayCaption"
                              << "Letzter Tag: 0";
  }

  void theCountsAreNamedWithTheirCaptions() {
    QFETCH(QString, count);
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    ResetByClick();
    auto* countLabel = form().findChild<QLabel*>(count);
    auto* captionLabel = form().findChild<QLabel*>(caption);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(countLabel);
    QCOMPARE(face->text(QAccessible::Name), spoken);
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), captionLabel);
    // The window shows the caption and the number as before, each alone.
    QCOMPARE(captionLabel->text() + QLatin1Char(' ') + countLabel->text(), spoken);
  }

  void cellTextsReachTheScreenReader() {
    ResetByClick();
    ClickCell(patientGrid, 3, 0);
    TypeHealer(QStringLiteral("Tamberic"));
    Click(assignButton);
    QAccessibleTableInterface* patients =
        QAccessible::queryAccessibleInterface(patientGrid)->tableInterface();
    QVERIFY(patients != nullptr);
    QCOMPARE(patients->rowCount(), 137);
    QCOMPARE(patients->columnCount(), 5);
    for (int col = 0; col < 5; ++col) {
      QCOMPARE(patients->columnDescription(col), Cell(patientGrid, col, 0));
    }
    QCOMPARE(patients->cellAt(2, 3)->text(QAccessible::Name), QStringLiteral("Tamberic"));
    QCOMPARE(patients->cellAt(136, 0)->text(QAccessible::Name), QStringLiteral("137"));
    // The patient a command acts on is the marked cell.
    const QList<QAccessibleInterface*> marked = patients->selectedCells();
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first()->tableCellInterface()->rowIndex(), 2);

    QAccessibleTableInterface* tally =
        QAccessible::queryAccessibleInterface(tallyGrid)->tableInterface();
    QCOMPARE(tally->rowCount(), 1);
    QCOMPARE(tally->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Tamberic"));
    QCOMPARE(tally->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("1"));
    QAccessibleTableInterface* bands =
        QAccessible::queryAccessibleInterface(bandGrid)->tableInterface();
    QCOMPARE(bands->cellAt(3, 0)->text(QAccessible::Name), QStringLiteral("gefährdet"));
    QCOMPARE(bands->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("24"));
  }

  // ---- the grids and the healer box ------------------------------------------

  void gridsHaveTheirColumnsRowsAndSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("patientGrid") << "patientGrid" << 5 << 137 << 80;
    QTest::newRow("tallyGrid") << "tallyGrid" << 2 << 4 << 64;
    QTest::newRow("bandGrid") << "bandGrid" << 2 << 7 << 64;
  }

  void gridsHaveTheirColumnsRowsAndSizes() {
    QFETCH(QString, name);
    QFETCH(int, columns);
    QFETCH(int, dataRows);
    QFETCH(int, columnWidth);
    auto* grid = form().findChild<QTableWidget*>(name);
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->columnCount(), columns);
    QCOMPARE(grid->rowCount(), dataRows);
    QVERIFY(grid->horizontalHeader()->isVisible());
    QCOMPARE(grid->horizontalHeader()->height(), 24);
    QVERIFY(!grid->verticalHeader()->isVisible());
    for (int col = 0; col < columns; ++col) QCOMPARE(grid->columnWidth(col), columnWidth);
    for (int row = 0; row < dataRows; ++row) QCOMPARE(grid->rowHeight(row), 24);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  void healerBoxHasItsEntriesInTheirOrderAndItsInitialText() {
    QComboBox* box = healerBox;
    QVERIFY(box->isEditable());
    QCOMPARE(box->currentText(), QStringLiteral("Heiler"));
    QCOMPARE(box->currentIndex(), -1);
    QStringList entries;
    for (int k = 0; k < box->count(); ++k) entries << box->itemText(k);
    QCOMPARE(entries, (QStringList{QString(), "Tamberic", "Elvane", "Quintorin"}));
    QVERIFY(box->completer() != nullptr);
    QCOMPARE(box->view()->sizeHintForRow(1), 13);
  }
};

int main(int argc, char** argv) {
  return pocken::test_support::RunFormTest<FormLayoutTest>(argc, argv);
}

#include "form_layout_test.moc"
