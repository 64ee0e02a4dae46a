#pragma once

// What the tests of the main window share: for each test function a fresh window on a fresh
// game, in a folder of its own, its controls found by their object names, and the ways a
// user drives it and reads it.

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "model/game.h"
#include "model/roster.h"
#include "tests/support/dialog_script.h"
#include "tests/support/grid_gestures.h"
#include "tests/support/scripted_random.h"
#include "window/main_window.h"
#include "window/program.h"

namespace pocken::test_support {

// A test class derives from it and runs SetUpWindow as its init and TearDownWindow as its
// cleanup.
class FormFixture {
 protected:
  static inline const QString kTitle = QStringLiteral("Tharnel-Pocken-Simulator");

  // The names of the condition bands, in the rows 1 to 7 of the condition grid.
  static QStringList BandNames() {
    return {"sterbend", "kritisch",     "labil", QStringLiteral("gefährdet"),
            "schwach",  "angeschlagen", "stabil"};
  }

  // A fresh game and its window, shown and active, in a temporary folder made the current one.
  void SetUpWindow() {
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    previousDirectory_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(directory_->path()));
    game_ = std::make_unique<Game>(std::make_unique<ScriptedRandom>(ScriptedRandom::Lowest));
    form_ = std::make_unique<MainWindow>(*game_);
    Find(patientGrid, "patientGrid");
    Find(healerBox, "healerBox");
    Find(assignButton, "assignButton");
    Find(treatButton, "treatButton");
    Find(effectButton, "effectButton");
    Find(nextDayButton, "nextDayButton");
    Find(resetButton, "resetButton");
    Find(saveButton, "saveButton");
    Find(loadButton, "loadButton");
    Find(tallyGrid, "tallyGrid");
    Find(healingButton, "healingButton");
    Find(bandGrid, "bandGrid");
    Find(healedCaption, "healedCaption");
    Find(healedCount, "healedCount");
    Find(deadCaption, "deadCaption");
    Find(deadCount, "deadCount");
    Find(lastDayCaption, "lastDayCaption");
    Find(lastDayCount, "lastDayCount");
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // Closes the window and goes back to the folder that was current.
  void TearDownWindow() {
    form_.reset();
    game_.reset();
    QDir::setCurrent(previousDirectory_);
    directory_.reset();
  }

  std::unique_ptr<QTemporaryDir> directory_;
  QString previousDirectory_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<MainWindow> form_;

  // The controls, found by their object names.
  QTableWidget* patientGrid = nullptr;
  QComboBox* healerBox = nullptr;
  QPushButton* assignButton = nullptr;
  QPushButton* treatButton = nullptr;
  QPushButton* effectButton = nullptr;
  QPushButton* nextDayButton = nullptr;
  QPushButton* resetButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* loadButton = nullptr;
  QTableWidget* tallyGrid = nullptr;
  QPushButton* healingButton = nullptr;
  QTableWidget* bandGrid = nullptr;
  QLabel* healedCaption = nullptr;
  QLabel* healedCount = nullptr;
  QLabel* deadCaption = nullptr;
  QLabel* deadCount = nullptr;
  QLabel* lastDayCaption = nullptr;
  QLabel* lastDayCount = nullptr;

  MainWindow& form() { return *form_; }
  const Roster& roster() const { return game_->roster(); }
  const ScriptedRandom& Random() const {
    return dynamic_cast<const ScriptedRandom&>(game_->random());
  }

  template <typename Control>
  void Find(Control*& control, const char* name) {
    control = form_->findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    QVERIFY2(control != nullptr, name);
  }

  // Changes the game behind the window's back: the window shows it only after a redraw.
  void Arrange(const std::function<void(Roster&)>& edit) {
    Roster edited = game_->roster();
    edit(edited);
    *game_ = Game(std::move(edited), game_->random().Clone());
  }

  // What a command that only redraws shows: one status pass, drawn.
  void Redraw() { form().Draw(game_->Refresh()); }

  // A grid's cell as the form addresses it: row 0 is the header row.
  static QString Cell(QTableWidget* grid, int col, int row) {
    const QTableWidgetItem* item =
        row == 0 ? grid->horizontalHeaderItem(col) : grid->item(row - 1, col);
    return item != nullptr ? item->text() : QString();
  }

  // The rows of a grid, its header row among them.
  static int Rows(QTableWidget* grid) { return grid->rowCount() + 1; }

  // A click on a command that opens no dialog.
  void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(pocken::test_support::WaitForFileWork());
    if (QWidget* dialog = pocken::test_support::OpenDialog()) {
      pocken::test_support::Dismiss(*dialog);
      QFAIL(qPrintable(QStringLiteral("a dialog opened: %1").arg(dialog->windowTitle())));
    }
  }

  // A click on a command whose dialogs script answers.
  void Click(QPushButton* button, DialogScript& script) {
    QTest::mouseClick(button, Qt::LeftButton);
    script.Answer();
  }

  // Types into the healer box as a user does: click into it, select its text, type over it.
  // (The box completes only while it has the focus, as a user's box does.)
  void FocusHealerBox() {
    QTest::mouseClick(healerBox->lineEdit(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(healerBox));
    QTest::keyClick(healerBox, Qt::Key_A, Qt::ControlModifier);
  }

  void TypeHealer(const QString& text) {
    FocusHealerBox();
    pocken::test_support::TypeText(healerBox, text);
  }

  QStringList Tally() {
    QStringList lines;
    for (int row = 1; row < Rows(tallyGrid); ++row) {
      lines << Cell(tallyGrid, 0, row) + QLatin1Char(':') + Cell(tallyGrid, 1, row);
    }
    return lines;
  }

  QStringList Bands() {
    QStringList counts;
    for (int row = 1; row <= 7; ++row) counts << Cell(bandGrid, 1, row);
    return counts;
  }

  QStringList PatientRow(int n) {
    QStringList cells;
    for (int col = 0; col < 5; ++col) cells << Cell(patientGrid, col, n);
    return cells;
  }

  void ResetByClick() {
    Click(resetButton);
    QCOMPARE(Cell(patientGrid, 0, 1), QStringLiteral("1"));
  }
};

// Runs Test in the application as the program creates it; each test function makes a
// window of its own.
template <typename Test>
int RunFormTest(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = StartApplication(argc, argv);
  if (!application) return EXIT_FAILURE;
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace pocken::test_support
