// A click on the window behind an open dialog, made at the window system as a hand makes it,
// takes no effect and leaves the keyboard with the dialog: the dialog is then answered with
// keys alone, and the command goes on as that answer says. The window system activates the
// clicked window all the same (X11 with and without a window manager, Windows).

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/roster.h"
#include "tests/support/grid_gestures.h"
#include "tests/support/program_test.h"
#include "tests/support/system_input.h"
#include "tests/support/window_control.h"
#include "window/program.h"

using pocken::MainWindow;
using pocken::Patient;
using pocken::Program;
using pocken::test_support::ClickCell;
using pocken::test_support::SystemClick;
using pocken::test_support::SystemKey;
using pocken::test_support::WindowControl;

namespace {

// A command whose dialog the click falls behind: what it needs first, the button that opens
// the dialog, the keys that answer it, and what the patients then hold.
struct Case {
  const char* name;
  std::function<void(MainWindow&)> before;
  const char* button;
  QStringList keys;
  std::function<void(Patient& patient)> answered;  // patient kPatient, as the answer leaves it
};

const int kPatient = 130;  // stable: four life points less leave it alive

void Click(const MainWindow& window, const char* button) {
  QTest::mouseClick(&WindowControl<QPushButton>(window, button), Qt::LeftButton);
}

void ResetAndPick(MainWindow& window) {
  Click(window, "resetButton");
  ClickCell(&WindowControl<QTableWidget>(window, "patientGrid"), kPatient, 0);
}

const Case kCases[] = {
    {"the message, closed by Escape",
     [](MainWindow&) {},
     "treatButton",
     {"Escape"},
     [](Patient&) {}},
    {"the error report, closed by Return",
     [](MainWindow& form) { ResetAndPick(form); },
     "loadButton",
     {"Return"},
     [](Patient&) {}},
    {"Erstheilung, digits and Return",
     [](MainWindow& form) {
       ResetAndPick(form);
       Click(form, "assignButton");
     },
     "treatButton",
     {"7", "Return"},
     [](Patient& patient) {
       patient.lifePoints = std::min(patient.lifePoints + 7, pocken::kLifePointsCeiling);
       patient.treated = true;
     }},
    {"LeP, a negative number and Return",
     [](MainWindow& form) { ResetAndPick(form); },
     "effectButton",
     {"minus", "4", "Return"},
     [](Patient& patient) { patient.lifePoints -= 4; }},
};

QWidget* WaitForActiveDialog() {
  QWidget* dialog = nullptr;
  const bool active = QTest::qWaitFor([&] {
    dialog = QApplication::activeModalWidget();
    return dialog != nullptr && dialog->isActiveWindow();
  });
  return active ? dialog : nullptr;
}

class BlockedWindowTest : public QObject {
  Q_OBJECT

 public:
  explicit BlockedWindowTest(Program& program) : program_(program) {}

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir::setCurrent(folder_.path()));  // no Test.sav: Laden reports the missing file
    form()->activateWindow();                   // with no window manager, nothing else does
    QVERIFY(QTest::qWaitForWindowActive(form()));
  }

  void aClickBehindTheDialogLeavesItTheKeyboard_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < int(std::size(kCases)); ++k) QTest::newRow(kCases[k].name) << k;
  }

  void aClickBehindTheDialogLeavesItTheKeyboard() {
    QFETCH(int, index);
    const Case& c = kCases[index];
    c.before(*form());
    pocken::PatientTable expected = program_.game.roster().patients;
    c.answered(expected[kPatient]);
    Click(*form(), c.button);
    QWidget* dialog = WaitForActiveDialog();
    QVERIFY(dialog != nullptr);

    // The window's background, beside its controls.
    SystemClick(form()->mapToGlobal(QPoint(500, 20)));
    QTest::qWait(150);  // a hand's pace from the click to the keys
    for (const QString& key : c.keys) {
      SystemKey(key);
      QTest::qWait(150);
    }
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(program_.game.roster().patients[kPatient].lifePoints, expected[kPatient].lifePoints);
    QCOMPARE(program_.game.roster().patients, expected);
  }

 private:
  MainWindow* form() { return program_.window.get(); }

  Program& program_;
  QTemporaryDir folder_;
};

}  // namespace

int main(int argc, char** argv) {
  return pocken::test_support::RunOnProgram<BlockedWindowTest>(argc, argv);
}

#include "blocked_window_test.moc"
