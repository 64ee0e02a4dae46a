// Undo and redo through the real window, as the program starts: each command clicked and its
// dialogs answered, the keys pressed where the keyboard is, and the game seen in the bytes
// that Speichern writes.

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/dialog_script.h"
#include "tests/support/files.h"
#include "tests/support/grid_gestures.h"
#include "tests/support/program_test.h"
#include "tests/support/window_control.h"
#include "window/program.h"

using pocken::MainWindow;
using pocken::Program;
using pocken::test_support::ClickCell;
using pocken::test_support::DialogScript;
using pocken::test_support::Parse;
using pocken::test_support::ReadFile;
using pocken::test_support::TypeText;
using pocken::test_support::WindowControl;
using pocken::test_support::WriteFile;

namespace {

QPushButton& Button(const MainWindow& window, const char* name) {
  return WindowControl<QPushButton>(window, name);
}

QTableWidget& Grid(const MainWindow& window, const char* name) {
  return WindowControl<QTableWidget>(window, name);
}

// Clicks a button and answers the dialogs it opens, in order.
void Press(const MainWindow& window, const char* button, const QStringList& answers = {}) {
  DialogScript script;
  for (const QString& answer : answers) script.Then(Parse(answer));
  QTest::mouseClick(&Button(window, button), Qt::LeftButton);
  script.Answer();
}

void TypeHealer(const MainWindow& window, const QString& name) {
  QLineEdit* edit = WindowControl<QComboBox>(window, "healerBox").lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  TypeText(edit, name);
}

void Pick(const MainWindow& window, int patient) {
  ClickCell(&Grid(window, "patientGrid"), patient, 0);
}

// Tamberic treats patients 3 and 4 (treated before) and 5 (never treated).
void TwoGroups(const MainWindow& window) {
  Press(window, "resetButton");
  TypeHealer(window, QStringLiteral("Tamberic"));
  for (int patient : {3, 4}) {
    Pick(window, patient);
    Press(window, "assignButton");
  }
  Press(window, "treatButton", {"type:2"});
  Pick(window, 5);
  Press(window, "assignButton");
}

QStringList Tally(const MainWindow& window) {
  const QTableWidget& grid = Grid(window, "tallyGrid");
  QStringList lines;
  for (int row = 0; row < grid.rowCount(); ++row) {
    lines << grid.item(row, 0)->text() + ":" + grid.item(row, 1)->text();
  }
  return lines;
}

// A command from a state that the set-up makes; whether the command changes the game.
struct Case {
  const char* name;
  std::function<void(const MainWindow&)> setUp;
  std::function<void(const MainWindow&)> command;
  bool changes = true;
};

void ResetAndPick3(const MainWindow& window) {
  Press(window, "resetButton");
  Pick(window, 3);
}

const Case kCases[] = {
    {"Reset", ResetAndPick3, [](const MainWindow& w) { Press(w, "resetButton"); }},
    {"Nächster Tag", ResetAndPick3, [](const MainWindow& w) { Press(w, "nextDayButton"); }},
    {"Heiler zuweisen", ResetAndPick3,
     [](const MainWindow& w) {
       TypeHealer(w, QStringLiteral("Elvane"));
       Press(w, "assignButton");
     }},
    {"Behandeln, both groups", TwoGroups,
     [](const MainWindow& w) {
       Press(w, "treatButton", {"type:5", "type:7"});
     }},
    {"Behandeln, stopped by a bad amount after the follow-ups", TwoGroups,
     [](const MainWindow& w) {
       Press(w, "treatButton", {"type:5", "type:x", "enter"});
     }},
    {"Sondereffekt", ResetAndPick3,
     [](const MainWindow& w) { Press(w, "effectButton", {"type:-4"}); }},
    {"Sonderheilung", ResetAndPick3, [](const MainWindow& w) { Press(w, "healingButton"); }},
    {"Laden",
     [](const MainWindow& w) {
       ResetAndPick3(w);
       Press(w, "saveButton");
       Press(w, "nextDayButton");
     },
     [](const MainWindow& w) { Press(w, "loadButton"); }},
    {"Weiterbehandlung cancelled", TwoGroups,
     [](const MainWindow& w) {
       Press(w, "treatButton", {"cancel", "enter"});
     },
     false},
    {"Dieser Heiler hat keine Patienten", ResetAndPick3,
     [](const MainWindow& w) {
       TypeHealer(w, QStringLiteral("Niemand"));
       Press(w, "treatButton", {"enter"});
     },
     false},
    {"Speichern", ResetAndPick3, [](const MainWindow& w) { Press(w, "saveButton"); }, false},
};

class UndoTest : public QObject {
  Q_OBJECT

 public:
  explicit UndoTest(Program& program) : program_(program) {}

 private:
  const MainWindow& window() const { return *program_.window; }

  // The game as Speichern writes it; the file that Laden reads stays as it was.
  std::string Saved() {
    const std::filesystem::path file = "Test.sav";
    const bool existed = std::filesystem::exists(file);
    const std::string kept = existed ? ReadFile(file) : std::string();
    Press(window(), "saveButton");
    const std::string saved = ReadFile(file);
    if (existed) {
      WriteFile(file, kept);
    } else {
      std::filesystem::remove(file);
    }
    return saved;
  }

  // Undo and redo with the keyboard on the patient grid.
  void Key(QKeySequence::StandardKey key) {
    QWidget* grid = &Grid(window(), "patientGrid");
    // Keys go to the active window; a window system gives the window back once a dialog
    // closes, which the offscreen one leaves to the next activation.
    QWidget* main = program_.window.get();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    grid->setFocus();
    QTest::keySequence(grid, QKeySequence(key));
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir::setCurrent(folder_.path()));
    program_.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program_.window.get()));
  }

  void everyCommandThatChangesTheGameIsOneStep_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < int(std::size(kCases)); ++k) QTest::newRow(kCases[k].name) << k;
  }

  void everyCommandThatChangesTheGameIsOneStep() {
    QFETCH(int, index);
    const Case& c = kCases[index];
    Press(window(), "resetButton");
    const std::string beforeSetUp = Saved();
    c.setUp(window());
    const std::string before = Saved();
    const QStringList tallyBefore = Tally(window());

    c.command(window());
    const std::string after = Saved();
    QCOMPARE(after != before, c.changes);

    Key(QKeySequence::Undo);
    if (c.changes) {
      QCOMPARE(Saved(), before);
      QCOMPARE(Tally(window()), tallyBefore);
      Key(QKeySequence::Redo);
      QCOMPARE(Saved(), after);
    } else {
      // The undo took back the set-up's last command instead.
      QVERIFY(Saved() != before || before == beforeSetUp);
    }
  }

  void undoThenTheSameCommandThrowsTheSameDice() {
    Press(window(), "resetButton");
    Press(window(), "nextDayButton");
    const std::string first = Saved();
    Key(QKeySequence::Undo);
    Press(window(), "nextDayButton");
    QCOMPARE(Saved(), first);
  }

  void aNewCommandAfterUndoLeavesNothingToRedo() {
    ResetAndPick3(window());
    Press(window(), "nextDayButton");
    Key(QKeySequence::Undo);
    Press(window(), "healingButton");
    const std::string healed = Saved();
    Key(QKeySequence::Redo);
    QCOMPARE(Saved(), healed);
  }

  void undoLeavesTheHealerBoxAndTheCurrentCell() {
    ResetAndPick3(window());
    Press(window(), "nextDayButton");
    TypeHealer(window(), QStringLiteral("Quintorin"));
    Pick(window(), 7);
    Key(QKeySequence::Undo);
    QCOMPARE(WindowControl<QComboBox>(window(), "healerBox").currentText(),
             QStringLiteral("Quintorin"));
    QCOMPARE(Grid(window(), "patientGrid").currentRow(), 6);
  }

  // Where the keyboard is when Ctrl+Z and Ctrl+Y come: the grid, a button, the healer box.
  void theKeysWorkWhereTheKeyboardIs_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("undo");
    QTest::addColumn<QKeySequence>("redo");
    const QKeySequence ctrlZ(Qt::CTRL | Qt::Key_Z);
    for (const char* control : {"patientGrid", "nextDayButton", "tallyGrid"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, Ctrl+Y").arg(control)))
          << control << ctrlZ << QKeySequence(Qt::CTRL | Qt::Key_Y);
      QTest::newRow(qPrintable(QStringLiteral("%1, Ctrl+Shift+Z").arg(control)))
          << control << ctrlZ << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }
  }

  void theKeysWorkWhereTheKeyboardIs() {
    QFETCH(QString, control);
    QFETCH(QKeySequence, undo);
    QFETCH(QKeySequence, redo);
    ResetAndPick3(window());
    const std::string before = Saved();
    Press(window(), "nextDayButton");
    const std::string after = Saved();
    QWidget& target = WindowControl<QWidget>(window(), qPrintable(control));
    target.setFocus();
    QTRY_VERIFY(target.hasFocus());
    QTest::keySequence(&target, undo);
    QCOMPARE(Saved(), before);
    target.setFocus();
    QTest::keySequence(&target, redo);
    QCOMPARE(Saved(), after);
  }

  void inTheHealerBoxCtrlZUndoesTheTyping() {
    ResetAndPick3(window());
    Press(window(), "nextDayButton");
    const std::string game = Saved();
    // A name that the box does not complete, so that the typing is the field's own.
    TypeHealer(window(), QStringLiteral("Xaver"));
    QLineEdit* edit = WindowControl<QComboBox>(window(), "healerBox").lineEdit();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keySequence(edit, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(edit->text() != QStringLiteral("Xaver"));
    QCOMPARE(Saved(), game);
    TypeHealer(window(), QStringLiteral("Xaver"));
    QTest::keySequence(edit, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(Saved(), game);
  }

 private:
  Program& program_;
  QTemporaryDir folder_;
};

}  // namespace

int main(int argc, char** argv) {
  return pocken::test_support::RunOnProgram<UndoTest>(argc, argv);
}

#include "undo_test.moc"
