// The main window driven as a user drives it: real clicks on the buttons and cells, real
// typing into the healer box, and the real modal dialogs answered while each command
// waits in them; what each command does to the game and what the window draws of it.

#include <algorithm>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTest>

#include "model/roster.h"
#include "tests/support/dialog_script.h"
#include "tests/support/grid_gestures.h"
#include "tests/window/form_fixture.h"
#include "widgets/string_grid.h"
#include "window/drawing.h"

using pocken::Roster;
using pocken::test_support::ClickCell;
using pocken::test_support::DialogScript;
using pocken::test_support::FormFixture;
using pocken::test_support::Parse;
using pocken::test_support::SeenDialog;

namespace {

const QString kFollowUpPrompt = QStringLiteral(
    "Für die Weiterbehandlung legen sie bitte eine Heilkunde Krankheiten-Probe erschwert um 5 ab. "
    "Geben sie die HALBEN TaP* ein.");
const QString kFirstTreatmentPrompt = QStringLiteral(
    "In der behandelten Patientengruppe befinden sich Patienten, die zum ERSTEN Mal behandelt "
    "werden. Bitte geben sie die TaP* einer Heilkunde Krankheiten-Probe erschwert um 10 ein.");
const QString kNoPatients = QStringLiteral("Dieser Heiler hat keine Patienten");

// The ID of patient 137 changes only by a reset or a load; a test that sets it behind the
// window's back sees it in the grid only after a redraw.
constexpr int kMarkerId = 9999;

QString SavePath() {
  return QString::fromStdString(std::filesystem::absolute("Test.sav").string());
}

// One click of "Behandeln" for Tamberic. Tamberic's follow-up patient is patient 10 (treated
// before), the first-timer patient 20 (never treated); both start at 3 LeP. A case states
// only what differs from a click for both patients that changes no LeP, treats nobody new
// and redraws.
struct Treatment {
  const char* name;
  bool followUps = true;           // patient 10 is Tamberic's
  bool firstTimers = true;         // patient 20 is Tamberic's
  QStringList actions;             // the answers to the dialogs, in order
  QStringList captions;            // the dialogs seen, in order
  QString message{};               // the text of the last box, if any
  int followUpLifePoints = 3;      // patient 10 afterwards
  int firstTimerLifePoints = 3;    // patient 20 afterwards
  bool firstTimerTreated = false;  // patient 20 afterwards
  bool redrawn = true;             // the window shows the new state
};

}  // namespace

Q_DECLARE_METATYPE(Treatment)

class CommandsTest : public QObject, protected FormFixture {
  Q_OBJECT

 private:
  static void SetCell(QTableWidget* grid, int col, int row, const QString& text) {
    (row == 0 ? grid->horizontalHeaderItem(col) : grid->item(row - 1, col))->setText(text);
  }

  // After a drawn state, changes the roster where only a redraw shows it.
  void MarkForRedraw() {
    Arrange([](Roster& r) { r.patients[137].id = kMarkerId; });
  }
  bool Redrawn() { return Cell(patientGrid, 0, 137) == QString::number(kMarkerId); }

 private slots:
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  // ---- the current cell and the healer box ------------------------------------

  // The gestures as MakeGestures takes them; column 5 lies beside the last column.
  void commandsActOnThePatientOfTheCurrentCell_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("patient");
    QTest::newRow("a click") << QStringList{"click 4 2"} << 4;
    QTest::newRow("a block dragged down") << QStringList{"drag 2 0 4 2"} << 2;
    QTest::newRow("a block dragged up") << QStringList{"drag 4 2 2 0"} << 4;
    QTest::newRow("a block by Shift+click") << QStringList{"click 2 0", "shift-click 5 0"} << 2;
    QTest::newRow("a block by Shift+Down")
        << QStringList{"click 2 0", "key Shift+Down", "key Shift+Down"} << 2;
    QTest::newRow("Ctrl+click") << QStringList{"click 2 0", "ctrl-click 5 0"} << 5;
    QTest::newRow("a click beside the cells") << QStringList{"click 3 0", "click 3 5"} << 3;
    QTest::newRow("keys") << QStringList{"click 3 0", "key Down", "key Ctrl+End"} << 137;
  }

  void commandsActOnThePatientOfTheCurrentCell() {
    QFETCH(QStringList, steps);
    QFETCH(int, patient);
    ResetByClick();
    TypeHealer(QStringLiteral("Elvane"));
    pocken::test_support::MakeGestures(patientGrid, steps);
    QCOMPARE(pocken::widgets::CurrentRow(*patientGrid), patient);
    // The grid shows the patient a command acts on as marked.
    QVERIFY(patientGrid->currentItem()->isSelected());
    Click(assignButton);
    for (int n = 1; n <= 137; ++n) {
      QCOMPARE(roster().patients[n].healer, n == patient ? std::string("Elvane") : "");
    }
    QCOMPARE(Tally(), QStringList{"Elvane:1"});
  }

  void theHealerTextIsTheBoxTextAsTyped() {
    TypeHealer(QStringLiteral("eL"));  // completes to "eLvane"
    QTest::keyClick(healerBox, Qt::Key_Tab);
    QTRY_VERIFY(!healerBox->hasFocus());
    Click(assignButton);
    QCOMPARE(roster().patients[1].healer, std::string("eLvane"));
  }

  // ---- input the user did not mean as a command's input ---------------------------

  // Row 2 is current when the gesture comes, "Tamberic" in the box; "Heiler zuweisen" then
  // says which patient a command acts on, and that the box still holds the name.
  void whatACommandActsOnAfterAGesture_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("patient");
    QTest::newRow("Shift+left-click marks from row 2") << "shift-click 6 0" << 2;
    QTest::newRow("a left click moves to row 6") << "click 6 0" << 6;
    QTest::newRow("Shift+right-click") << "shift-right-click 6 0" << 2;
    QTest::newRow("Shift+middle-click") << "shift-middle-click 6 0" << 2;
    QTest::newRow("right-click") << "right-click 6 0" << 2;
    QTest::newRow("middle-click") << "middle-click 6 0" << 2;
    QTest::newRow("Ctrl+right-click") << "ctrl-right-click 6 0" << 2;
    QTest::newRow("a wheel notch down over the box") << "wheel -1" << 2;
    QTest::newRow("a wheel notch up over the box") << "wheel 1" << 2;
  }

  void whatACommandActsOnAfterAGesture() {
    QFETCH(QString, gesture);
    QFETCH(int, patient);
    ResetByClick();
    TypeHealer(QStringLiteral("Tamberic"));
    ClickCell(patientGrid, 2, 0);
    QCOMPARE(QApplication::focusWidget(), patientGrid);
    if (gesture.startsWith(QLatin1String("wheel "))) {
      pocken::test_support::TurnWheel(healerBox->lineEdit(), gesture.mid(6).toInt());
      QCOMPARE(QApplication::focusWidget(), patientGrid);
    } else {
      pocken::test_support::MakeGestures(patientGrid, {gesture});
    }
    Click(assignButton);
    for (int n = 1; n <= 7; ++n) {
      QCOMPARE(roster().patients[n].healer, n == patient ? std::string("Tamberic") : std::string());
    }
  }

  // As on Windows, Enter presses the focused button as Space does.
  void aKeyPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }

  void aKeyPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    ResetByClick();
    ClickCell(patientGrid, 4, 0);
    TypeHealer(QStringLiteral("Elvane"));
    QTest::keyClick(healerBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), assignButton);
    QTest::keyClick(assignButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(roster().patients[4].healer, std::string("Elvane"));
    QCOMPARE(Tally(), QStringList{"Elvane:1"});
    QVERIFY(!assignButton->isDefault());  // it keeps the look of a plain button
  }

  void aCompletedNameInAnotherCaseIsAnotherHealer() {
    ResetByClick();
    ClickCell(patientGrid, 1, 0);
    TypeHealer(QStringLiteral("t"));  // completes to "tamberic"
    Click(assignButton);
    ClickCell(patientGrid, 2, 0);
    TypeHealer(QStringLiteral("T"));  // completes to "Tamberic"
    Click(assignButton);
    QCOMPARE(roster().patients[1].healer, std::string("tamberic"));
    QCOMPARE(roster().patients[2].healer, std::string("Tamberic"));
    QCOMPARE(Tally(), (QStringList{"tamberic:1", "Tamberic:1"}));
  }

  // ---- drawing and the commands ---------------------------------------

  void resetDrawsAFreshOutbreak() {
    Click(resetButton);
    QCOMPARE(Random().requests().size(), std::size_t{264});
    QCOMPARE(Bands(), (QStringList{"7", "30", "41", "24", "16", "9", "10"}));
    QCOMPARE(healedCount->text(), QStringLiteral("1"));
    QCOMPARE(deadCount->text(), QStringLiteral("0"));
    QCOMPARE(lastDayCount->text(), QStringLiteral("0"));
    QCOMPARE(Rows(tallyGrid), 1);
    QCOMPARE(Tally(), QStringList());
    QCOMPARE(Cell(tallyGrid, 0, 0), QStringLiteral("Heiler"));
    QCOMPARE(PatientRow(1), (QStringList{"1", "0", "5", "", "O"}));
    QCOMPARE(PatientRow(37), (QStringList{"37", "3", "4", "", "O"}));
    QCOMPARE(PatientRow(137), (QStringList{"137", "28", "4", "", "O"}));
    QCOMPARE(Cell(bandGrid, 0, 4), QStringLiteral("gefährdet"));
    QCOMPARE(PatientRow(0).first(), QStringLiteral("ID"));
  }

  void assigningTambericToPatient3() {
    ResetByClick();
    ClickCell(patientGrid, 3, 0);
    TypeHealer(QStringLiteral("Tamberic"));
    Click(assignButton);
    QCOMPARE(Rows(tallyGrid), 2);
    QCOMPARE(Tally(), QStringList{"Tamberic:1"});
    QCOMPARE(PatientRow(3), (QStringList{"3", "0", "5", "Tamberic", "O"}));
    QCOMPARE(roster().patients[3].healer, std::string("Tamberic"));
  }

  void assigningTheInitialTextMakesHeilerAHealer() {
    ResetByClick();
    DialogScript noPatients;
    noPatients.Then(Parse("enter"));
    Click(treatButton, noPatients);
    QCOMPARE(noPatients.seen().size(), 1);
    QCOMPARE(noPatients.seen().first().text, kNoPatients);

    ClickCell(patientGrid, 5, 0);
    Click(assignButton, noPatients);
    QCOMPARE(Tally(), QStringList{"Heiler:1"});
    DialogScript firstTreatment;
    firstTreatment.Then(Parse("type:2"));
    Click(treatButton, firstTreatment);
    QCOMPARE(firstTreatment.captions(), QStringList{"Erstheilung"});
    QCOMPARE(PatientRow(5), (QStringList{"5", "2", "5", "Heiler", "X"}));
  }

  void tallyShrinksAndGrowsWithoutStaleCells() {
    ResetByClick();
    const char* const healers[] = {"H1", "H2", "H3"};
    Arrange([&](Roster& r) {
      for (int n = 1; n <= 3; ++n) r.patients[n].healer = healers[n - 1];
    });
    Redraw();
    QCOMPARE(Tally(), (QStringList{"H1:1", "H2:1", "H3:1"}));
    Arrange([&](Roster& r) { r.patients[2].healer.clear(); });
    Arrange([&](Roster& r) { r.patients[3].healer.clear(); });
    Redraw();
    QCOMPARE(Tally(), QStringList{"H1:1"});
    Arrange([&](Roster& r) { r.patients[7].healer = "H1"; });
    Arrange([&](Roster& r) { r.patients[9].healer = "H9"; });
    Redraw();
    QCOMPARE(Tally(), (QStringList{"H1:2", "H9:1"}));
  }

  void aRedrawRewritesEveryCellItOwnsAndNoFixedText() {
    ResetByClick();
    for (int n = 1; n <= 137; ++n) {
      for (int col = 0; col < 5; ++col) SetCell(patientGrid, col, n, "stale");
    }
    for (int row = 1; row <= 7; ++row) SetCell(bandGrid, 1, row, "stale");
    SetCell(bandGrid, 0, 3, "kept");
    SetCell(patientGrid, 2, 0, "kept");
    Arrange([&](Roster& r) { r.patients[9].healer = "Elvane"; });
    Redraw();
    SetCell(tallyGrid, 0, 1, "stale");
    SetCell(tallyGrid, 1, 1, "stale");
    Redraw();
    for (int n = 1; n <= 137; ++n) QVERIFY(!PatientRow(n).contains("stale"));
    QCOMPARE(Bands(), (QStringList{"7", "30", "41", "24", "16", "9", "10"}));
    QCOMPARE(Tally(), QStringList{"Elvane:1"});
    QCOMPARE(Cell(bandGrid, 0, 3), QStringLiteral("kept"));
    QCOMPARE(Cell(patientGrid, 2, 0), QStringLiteral("kept"));
  }

  void nextDayRedrawsTwiceSoTheTallyListsTheNewMarks() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[5].dayOfIllness = 13; });
    Arrange([&](Roster& r) { r.patients[5].lifePoints = 30; });
    Arrange([&](Roster& r) { r.patients[5].healer = "Elvane"; });
    Click(nextDayButton);
    // Patient 5 survives day 13 (30 - 9) and is healed; patients 1-4, 6 and 7 (0 life
    // points, untended: 1 + 2 lost) die.
    QCOMPARE(PatientRow(5), (QStringList{"5", "21", "14", "Geheilt", "O"}));
    QCOMPARE(PatientRow(1), (QStringList{"1", "-3", "6", "Boron", "O"}));
    QCOMPARE(healedCount->text(), QStringLiteral("2"));
    QCOMPARE(deadCount->text(), QStringLiteral("6"));
    QCOMPARE(Tally(), (QStringList{"Boron:6", "Geheilt:1"}));
  }

  void specialHealingRedrawsTwice() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[9].lifePoints = -3; });
    Redraw();  // patient 9 is marked dead
    QCOMPARE(Tally(), QStringList());
    Redraw();
    QCOMPARE(Tally(), QStringList{"Boron:1"});
    ClickCell(patientGrid, 2, 3);
    Click(healingButton);
    QCOMPARE(PatientRow(2), (QStringList{"2", "0", "14", "Geheilt", "O"}));
    QCOMPARE(healedCount->text(), QStringLiteral("2"));
    QCOMPARE(Tally(), (QStringList{"Geheilt:1", "Boron:1"}));

    ClickCell(patientGrid, 9, 0);
    Click(healingButton);
    QCOMPARE(PatientRow(9), (QStringList{"9", "-3", "14", "Boron", "O"}));
    QCOMPARE(deadCount->text(), QStringLiteral("1"));
  }

  void treatment_data() {
    QTest::addColumn<Treatment>("c");
    const QString W = QStringLiteral("Weiterbehandlung");
    const QString E = QStringLiteral("Erstheilung");
    const QString T = kTitle;
    const QString emptyTextError = QStringLiteral("'' is not a valid integer value.");
    const Treatment cases[] = {
        {.name = "follow-ups only: only the follow-up dialog",
         .firstTimers = false,
         .actions = {"type:5"},
         .captions = {W},
         .followUpLifePoints = 8},
        {.name = "first treatments only: only the first-treatment dialog",
         .followUps = false,
         .actions = {"type:7"},
         .captions = {E},
         .firstTimerLifePoints = 10,
         .firstTimerTreated = true},
        {.name = "both: follow-up first, then first treatment",
         .actions = {"type:5", "type:7"},
         .captions = {W, E},
         .followUpLifePoints = 8,
         .firstTimerLifePoints = 10,
         .firstTimerTreated = true},
        {.name = "none: the message, then the redraw",
         .followUps = false,
         .firstTimers = false,
         .actions = {"enter"},
         .captions = {T},
         .message = kNoPatients},
        {.name = "follow-up Cancel: empty text fails, nothing changes",
         .actions = {"cancel", "enter"},
         .captions = {W, T},
         .message = emptyTextError,
         .redrawn = false},
        {.name = "follow-up Esc",
         .actions = {"esc", "enter"},
         .captions = {W, T},
         .message = emptyTextError,
         .redrawn = false},
        {.name = "follow-up closed",
         .actions = {"close", "enter"},
         .captions = {W, T},
         .message = emptyTextError,
         .redrawn = false},
        {.name = "follow-up Enter on the empty default",
         .firstTimers = false,
         .actions = {"enter", "esc"},
         .captions = {W, T},
         .message = emptyTextError,
         .redrawn = false},
        {.name = "follow-up bad text",
         .actions = {"type:fünf", "enter"},
         .captions = {W, T},
         .message = QStringLiteral("'fünf' is not a valid integer value."),
         .redrawn = false},
        {.name = "first treatment Cancel gives 0 and marks treated",
         .actions = {"type:5", "cancel"},
         .captions = {W, E},
         .followUpLifePoints = 8,
         .firstTimerTreated = true},
        {.name = "first treatment Enter on the default 0",
         .followUps = false,
         .actions = {"enter"},
         .captions = {E},
         .firstTimerTreated = true},
        {.name = "first treatment bad text keeps the follow-up, no redraw",
         .actions = {"type:5", "type:1 ", "enter"},
         .captions = {W, E, T},
         .message = "'1 ' is not a valid integer value.",
         .followUpLifePoints = 8,
         .redrawn = false},
        {.name = "first treatment bad text alone",
         .followUps = false,
         .actions = {"type:1x", "enter"},
         .captions = {E, T},
         .message = "'1x' is not a valid integer value.",
         .redrawn = false},
        {.name = "amounts are capped at 32",
         .actions = {"type:40", "type:2147483647"},
         .captions = {W, E},
         .followUpLifePoints = 32,
         .firstTimerLifePoints = 32,
         .firstTimerTreated = true},
        {.name = "negative amounts lower the life points",
         .actions = {"type:-2", "type:$10"},
         .captions = {W, E},
         .followUpLifePoints = 1,
         .firstTimerLifePoints = 19,
         .firstTimerTreated = true},
    };
    for (const Treatment& c : cases) QTest::newRow(c.name) << c;
  }

  void treatment() {
    QFETCH(Treatment, c);

    ResetByClick();
    if (c.followUps) {
      Arrange([&](Roster& r) { r.patients[10].healer = "Tamberic"; });
      Arrange([&](Roster& r) { r.patients[10].treated = true; });
    }
    if (c.firstTimers) Arrange([](Roster& r) { r.patients[20].healer = "Tamberic"; });
    Redraw();
    MarkForRedraw();
    TypeHealer(QStringLiteral("Tamberic"));

    DialogScript script;
    for (const QString& action : c.actions) script.Then(Parse(action));
    Click(treatButton, script);

    QCOMPARE(script.captions(), c.captions);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.unexpected(), 0);
    const SeenDialog& last = script.seen().last();
    if (!c.message.isEmpty()) {
      QCOMPARE(last.kind, QStringLiteral("MessageBox"));
      QCOMPARE(last.text, c.message);
      QCOMPARE(last.icon, c.message == kNoPatients ? QMessageBox::NoIcon : QMessageBox::Critical);
      QCOMPARE(last.buttons, QStringList{"OK"});
    }
    QCOMPARE(roster().patients[10].lifePoints, c.followUpLifePoints);
    QCOMPARE(roster().patients[10].treated, c.followUps);
    QCOMPARE(roster().patients[20].lifePoints, c.firstTimerLifePoints);
    QCOMPARE(roster().patients[20].treated, c.firstTimerTreated);
    QCOMPARE(Redrawn(), c.redrawn);
    if (c.redrawn) {
      QCOMPARE(Cell(patientGrid, 1, 10), QString::number(c.followUpLifePoints));
      QCOMPARE(Cell(patientGrid, 1, 20), QString::number(c.firstTimerLifePoints));
      QCOMPARE(Cell(patientGrid, 4, 20),
               c.firstTimerTreated ? QStringLiteral("X") : QStringLiteral("O"));
    } else {
      // The window still shows the state from before the command.
      QCOMPARE(Cell(patientGrid, 1, 10), QStringLiteral("3"));
      QCOMPARE(Cell(patientGrid, 4, 20), QStringLiteral("O"));
    }
  }

  void treatmentDialogsHaveTheirCaptionsPromptsAndDefaults() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[10].healer = "Quintorin"; });
    Arrange([&](Roster& r) { r.patients[10].treated = true; });
    Arrange([&](Roster& r) { r.patients[20].healer = "Quintorin"; });
    TypeHealer(QStringLiteral("Quintorin"));
    DialogScript script;
    script.Then(Parse("type:1")).Then(Parse("enter"));
    Click(treatButton, script);
    QCOMPARE(script.seen().size(), 2);
    const SeenDialog& followUp = script.seen()[0];
    QCOMPARE(followUp.kind, QStringLiteral("InputBox"));
    QCOMPARE(followUp.caption, QStringLiteral("Weiterbehandlung"));
    QCOMPARE(followUp.text, kFollowUpPrompt);
    QCOMPARE(followUp.editText, QString());
    QCOMPARE(followUp.buttons, (QStringList{"OK", "Cancel"}));
    const SeenDialog& first = script.seen()[1];
    QCOMPARE(first.caption, QStringLiteral("Erstheilung"));
    QCOMPARE(first.text, kFirstTreatmentPrompt);
    QCOMPARE(first.editText, QStringLiteral("0"));
    QCOMPARE(first.selectedText, QStringLiteral("0"));
    QCOMPARE(first.maxLength, 255);
  }

  void treatmentReadsTheHealerTextBeforeAnyDialog() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[10].healer = "Tamberic"; });
    Arrange([&](Roster& r) { r.patients[10].treated = true; });
    Arrange([&](Roster& r) { r.patients[20].healer = "Tamberic"; });
    Arrange([&](Roster& r) { r.patients[30].healer = "Elvane"; });
    TypeHealer(QStringLiteral("Tamberic"));
    DialogScript script;
    script
        .Then(pocken::test_support::Before([&](QWidget&) { healerBox->setEditText("Elvane"); },
                                           Parse("type:1")))
        .Then(Parse("type:2"));
    Click(treatButton, script);
    QCOMPARE(script.captions(), (QStringList{"Weiterbehandlung", "Erstheilung"}));
    QCOMPARE(roster().patients[20].lifePoints, 5);
    QVERIFY(roster().patients[20].treated);
    QCOMPARE(roster().patients[30].lifePoints, 3);
    QVERIFY(!roster().patients[30].treated);
  }

  void specialEffectMinus40On10LifePoints() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[3].lifePoints = 10; });
    Redraw();
    ClickCell(patientGrid, 3, 1);
    DialogScript script;
    script.Then(Parse("type:-40"));
    Click(effectButton, script);
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog& dialog = script.seen().first();
    QCOMPARE(dialog.caption, QStringLiteral("LeP"));
    QCOMPARE(dialog.text, QStringLiteral("Bitte LeP-Zahl eingeben"));
    QCOMPARE(dialog.editText, QStringLiteral("0"));
    QCOMPARE(dialog.selectedText, QStringLiteral("0"));
    QCOMPARE(roster().patients[3].lifePoints, -30);
    QCOMPARE(PatientRow(3), (QStringList{"3", "-30", "5", "Boron", "O"}));
    QCOMPARE(deadCount->text(), QStringLiteral("1"));
    QCOMPARE(Tally(), QStringList{"Boron:1"});  // only the second redraw lists the new mark
  }

  void specialEffectAnswers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("startLifePoints");
    QTest::addColumn<int>("lifePoints");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("redrawn");
    QTest::newRow("Cancel adds 0 and redraws") << "cancel" << 10 << 10 << QString() << true;
    QTest::newRow("Esc adds 0") << "esc" << 10 << 10 << QString() << true;
    QTest::newRow("closing adds 0") << "close" << 10 << 10 << QString() << true;
    QTest::newRow("Cancel cuts a loaded 40 to 32") << "cancel" << 40 << 32 << QString() << true;
    QTest::newRow("bad text changes nothing")
        << "type:zehn" << 10 << 10 << "'zehn' is not a valid integer value." << false;
    QTest::newRow("empty text changes nothing")
        << "clear" << 10 << 10 << "'' is not a valid integer value." << false;
    QTest::newRow("too large") << "type:2147483648" << 10 << 10
                               << "'2147483648' is not a valid integer value." << false;
    QTest::newRow("largest amount") << "type:2147483647" << 5 << 32 << QString() << true;
    QTest::newRow("leading blanks and hex") << "type:  $A" << 5 << 15 << QString() << true;
  }

  void specialEffectAnswers() {
    QFETCH(QString, action);
    QFETCH(int, startLifePoints);
    QFETCH(int, lifePoints);
    QFETCH(QString, error);
    QFETCH(bool, redrawn);
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[2].lifePoints = startLifePoints; });
    Redraw();
    MarkForRedraw();
    ClickCell(patientGrid, 2, 0);
    DialogScript script;
    script.Then(Parse(action));
    if (!error.isEmpty()) script.Then(Parse("enter"));
    Click(effectButton, script);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(script.seen().first().caption, QStringLiteral("LeP"));
    if (!error.isEmpty()) {
      QCOMPARE(script.seen().size(), 2);
      QCOMPARE(script.seen().last().text, error);
      QCOMPARE(script.seen().last().icon, QMessageBox::Critical);
      QCOMPARE(script.seen().last().caption, kTitle);
    }
    QCOMPARE(roster().patients[2].lifePoints, lifePoints);
    QCOMPARE(Redrawn(), redrawn);
    QCOMPARE(Cell(patientGrid, 1, 2), QString::number(redrawn ? lifePoints : startLifePoints));
  }

  // The dialog is modal to the form: a click that reaches the form's window through the
  // window system while it is open starts no second command.
  void theFormTakesNoCommandWhileADialogIsOpen() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[2].lifePoints = 10; });
    ClickCell(patientGrid, 2, 0);
    QTest::mouseClick(effectButton, Qt::LeftButton);
    QWidget* dialog = pocken::test_support::OpenDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("LeP"));

    const QPoint resetCentre = resetButton->mapTo(&form(), resetButton->rect().center());
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, resetCentre);
    QCOMPARE(pocken::test_support::OpenDialog(), dialog);
    QCOMPARE(roster().patients[2].lifePoints, 10);

    DialogScript script;
    script.Then(Parse("type:5"));
    script.Answer();
    QCOMPARE(roster().patients[2].lifePoints, 15);
    QCOMPARE(Cell(patientGrid, 1, 2), QStringLiteral("15"));
  }

  // The command's last step runs as its dialog closes, before the event loop has its turn:
  // a click the user makes right after OK (queued behind the answer) comes after the
  // command's redraws and acts on what the command left.
  void aClickRightAfterTheAnswerComesAfterTheCommand() {
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[2].lifePoints = 10; });
    ClickCell(patientGrid, 2, 0);
    QTest::mouseClick(effectButton, Qt::LeftButton);
    QVERIFY(pocken::test_support::OpenDialog() != nullptr);

    QStringList seenByTheNextClick;
    QMetaObject::invokeMethod(
        &form(),
        [&] {
          seenByTheNextClick << QString::number(roster().patients[2].lifePoints)
                             << Cell(patientGrid, 1, 2) << deadCount->text() << Tally().join(u' ');
          QTest::mouseClick(assignButton, Qt::LeftButton);
        },
        Qt::QueuedConnection);
    DialogScript script;
    script.Then(Parse("type:-40"));
    script.Answer();
    QVERIFY(seenByTheNextClick.isEmpty());
    QTRY_VERIFY(!seenByTheNextClick.isEmpty());
    QCOMPARE(seenByTheNextClick, (QStringList{"-30", "-30", "1", "Boron:1"}));
    // The click assigned "Heiler" over the dead mark, which the next pass set and counted again.
    QCOMPARE(deadCount->text(), QStringLiteral("2"));
  }

  void specialEffectTakesThePatientSelectedBeforeTheDialog() {
    ResetByClick();
    ClickCell(patientGrid, 3, 0);
    DialogScript script;
    script.Then(pocken::test_support::Before([&](QWidget&) { patientGrid->setCurrentCell(5, 0); },
                                             Parse("type:4")));
    Click(effectButton, script);
    QCOMPARE(roster().patients[3].lifePoints, 4);
    QCOMPARE(roster().patients[6].lifePoints, 0);
  }

  void loadingWithoutASavedFileReportsTheFileAndChangesNothing() {
    ResetByClick();
    TypeHealer(QStringLiteral("Elvane"));
    ClickCell(patientGrid, 4, 0);
    Click(assignButton);
    MarkForRedraw();
    const Roster before = roster();
    QVERIFY(!QFile::exists(QStringLiteral("Test.sav")));
    DialogScript script;
    script.Then(Parse("enter"));
    Click(loadButton, script);
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog& report = script.seen().first();
    // The reason is the system's: Windows words it in the language and version at hand.
    const QString start = QStringLiteral("Cannot open file \"%1\". ").arg(SavePath());
#ifdef Q_OS_WIN
    QVERIFY2(report.text.startsWith(start) && report.text.size() > start.size() + 1 &&
                 report.text.endsWith(u'.'),
             qPrintable(report.text));
#else
    QCOMPARE(report.text, start + QStringLiteral("No such file or directory."));
#endif
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.caption, kTitle);
    QCOMPARE(report.buttons, QStringList{"OK"});
    QVERIFY(roster() == before);
    QVERIFY(!Redrawn());
    QCOMPARE(Tally(), QStringList{"Elvane:1"});
  }

#ifndef Q_OS_WIN
  // A folder named in bytes that are not UTF-8, as a Linux path may be (a Windows path is
  // UTF-16): the report shows those bytes escaped, not as replacement characters.
  void aReportShowsAFolderNameThatIsNotUtf8Escaped() {
    const std::filesystem::path parent = std::filesystem::current_path();
    const std::filesystem::path folder = parent / ("\xFF" + std::string("bad"));
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    // Removed by its bytes: QTemporaryDir would look for it by a name decoded from them.
    const auto removeFolder = qScopeGuard([&] {
      std::filesystem::current_path(parent);
      std::filesystem::remove(folder);
    });
    DialogScript script;
    script.Then(Parse("enter"));
    Click(loadButton, script);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().text,
             QStringLiteral("Cannot open file \"%1/\\xFFbad/Test.sav\". No such file or directory.")
                 .arg(QString::fromStdString(parent.string())));
  }
#endif

  void savingAndLoadingThroughTheButtonsRoundTrips() {
    ResetByClick();
    ClickCell(patientGrid, 3, 0);
    TypeHealer(QStringLiteral("Tamberic"));
    Click(assignButton);
    MarkForRedraw();
    const Roster saved = roster();
    DialogScript quiet;
    Click(saveButton, quiet);
    QCOMPARE(quiet.seen().size(), 0);
    QCOMPARE(QFileInfo(QStringLiteral("Test.sav")).size(), 137 * 17 + 8 + 8);
    QVERIFY(!Redrawn());  // saving does not redraw

    Click(nextDayButton, quiet);
    Click(nextDayButton, quiet);
    QVERIFY(!(roster() == saved));
    Click(loadButton, quiet);
    QCOMPARE(quiet.seen().size(), 0);
    QVERIFY(roster() == saved);
    QCOMPARE(PatientRow(3), (QStringList{"3", "0", "5", "Tamberic", "O"}));
    QCOMPARE(PatientRow(137), (QStringList{"9999", "28", "4", "", "O"}));
    QCOMPARE(Tally(), QStringList{"Tamberic:1"});
    QCOMPARE(healedCount->text(), QStringLiteral("1"));
    QCOMPARE(deadCount->text(), QStringLiteral("0"));
    QCOMPARE(Bands(), (QStringList{"7", "30", "41", "24", "16", "9", "10"}));
  }

  void aSaveThatCannotCreateTheFileIsReported() {
    ResetByClick();
    QVERIFY(QDir().mkdir(QStringLiteral("Test.sav")));  // a directory stands in the way
    MarkForRedraw();
    const Roster before = roster();
    DialogScript script;
    script.Then(Parse("enter"));
    Click(saveButton, script);
    QCOMPARE(script.seen().size(), 1);
    const QString text = script.seen().first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(SavePath())),
             qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('.')));
    QVERIFY(!text.endsWith(QStringLiteral("..")));
    QCOMPARE(script.seen().first().icon, QMessageBox::Critical);
    QVERIFY(roster() == before);
    QVERIFY(!Redrawn());
  }

  void typedNamesAreStoredAsWindows1252() {
    ResetByClick();
    ClickCell(patientGrid, 4, 0);
    TypeHealer(QStringLiteral("Zoë €"));
    Click(assignButton);
    QCOMPARE(roster().patients[4].healer, std::string("Zo\xEB \x80"));
    QCOMPARE(Cell(patientGrid, 3, 4), QStringLiteral("Zoë €"));

    ClickCell(patientGrid, 5, 0);
    TypeHealer(QStringLiteral("名医 Łukasz"));
    Click(assignButton);
    QCOMPARE(roster().patients[5].healer, std::string("?? ?ukasz"));
    QCOMPARE(Cell(patientGrid, 3, 5), QStringLiteral("?? ?ukasz"));
    QCOMPARE(Tally(), (QStringList{QStringLiteral("Zoë €:1"), "?? ?ukasz:1"}));

    // The stored bytes are what the healer box text is matched against.
    TypeHealer(QStringLiteral("名医 Łukasz"));
    DialogScript script;
    script.Then(Parse("type:4"));
    Click(treatButton, script);
    QCOMPARE(script.captions(), QStringList{"Erstheilung"});
    QCOMPARE(roster().patients[5].lifePoints, 4);
  }

  void bytesFromAFileAreDrawnThroughTheCodePage() {
    Arrange([&](Roster& r) { r.patients[1].healer = std::string("\x80\x81\x9F\xE4\xFF"); });
    Redraw();
    QCOMPARE(Cell(patientGrid, 3, 1), QStringLiteral("€\u0081Ÿäÿ"));
    // Assigning the shown text back stores the same bytes.
    ClickCell(patientGrid, 2, 0);
    QTest::keyClick(healerBox, Qt::Key_A, Qt::ControlModifier);
    healerBox->setEditText(Cell(patientGrid, 3, 1));
    Click(assignButton);
    QCOMPARE(roster().patients[2].healer, roster().patients[1].healer);
  }

  void aLongNameIsShownCutAndKeptWhole_data() {
    QTest::addColumn<int>("length");
    const int shown = static_cast<int>(pocken::kShownTextLength);
    QTest::newRow("as long as a cell shows") << shown;
    QTest::newRow("one character more") << shown + 1;
    QTest::newRow("a mebibyte") << (1 << 20);
  }

  void aLongNameIsShownCutAndKeptWhole() {
    QFETCH(int, length);
    std::string name = "\xC4rztin ";  // "Ärztin ", then the alphabet over and over
    while (static_cast<int>(name.size()) < length)
      name.push_back(static_cast<char>('a' + name.size() % 26));
    ResetByClick();
    Arrange([&](Roster& r) { r.patients[2].healer = name; });
    Arrange([&](Roster& r) { r.patients[3].healer = name; });
    Redraw();
    form().grab();  // paints every cell once

    const int shown = std::min(length, static_cast<int>(pocken::kShownTextLength));
    const QString expected = QString::fromLatin1(name.data(), shown);
    QCOMPARE(Cell(patientGrid, 3, 2), expected);
    QCOMPARE(Cell(patientGrid, 3, 3), expected);
    QCOMPARE(Tally(), QStringList{expected + ":2"});
    QCOMPARE(roster().patients[2].healer, name);

    // The whole name goes through a save and a load, and still counts as one healer.
    const Roster saved = roster();
    Click(saveButton);
    QCOMPARE(QFileInfo(QStringLiteral("Test.sav")).size(), 137 * 17 + 8 + 2 * qint64{length});
    Arrange([&](Roster& r) { r = Roster{}; });
    Click(loadButton);
    QVERIFY(roster() == saved);
    QCOMPARE(Tally(), QStringList{expected + ":2"});
    ClickCell(patientGrid, 4, 0);
    QTest::keyClick(healerBox, Qt::Key_A, Qt::ControlModifier);
    healerBox->setEditText(expected);
    Click(assignButton);
    QCOMPARE(Tally().size(), length == shown ? 1 : 2);  // the shown part is another name
  }
};

int main(int argc, char** argv) {
  return pocken::test_support::RunFormTest<CommandsTest>(argc, argv);
}

#include "commands_test.moc"
