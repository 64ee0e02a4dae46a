#pragma once

// The main window and the commands behind its buttons.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "model/game.h"
#include "model/undo_history.h"
#include "window/drawing.h"

class QAbstractButton;
class QCloseEvent;

namespace Ui {
class MainWindow;
}

namespace pocken {

class FileProgress;
class FileWork;

// The program's title: the window's caption and the caption of its message boxes.
inline constexpr char kProgramTitle[] = "Tharnel-Pocken-Simulator";

// Reads what the user typed and chose, asks through its dialogs, runs one operation of the
// game per command and draws the report it returns. The controls carry the object names of
// main_window.ui, by which tests and tools find them.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // The window plays game for as long as it lives.
  explicit MainWindow(Game& game, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Draws a report: tally, patient rows, counters, band counts, last-day count, in that order.
  void Draw(const StatusReport& report);

  // Brings back the game and the drawing before the last command that changed the game, or
  // after the last undo. The healer box and the current cell stay the user's. Nothing happens
  // while a dialog is open, while a file is saved or loaded, or when there is no such step.
  void Undo();
  void Redo();

 signals:
  // After every change of what can be undone or redone.
  void UndoAvailable(bool canUndo, bool canRedo);

 protected:
  // A window that is saving asks whether to wait, and then closes once the save is done
  // (staying open under the report of one that failed), or to close without saving; one
  // that is loading drops the load.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Creates the controls of main_window.ui and gives them what a form description cannot
  // (main_window_form.cpp).
  void CreateControls();
  void WriteFixedTexts();
  void Display(Drawing drawing);

  // Whether a click starts a command: not while a dialog is open or a file is saved or loaded.
  bool TakesCommands() const;

  // Connects a button to a command; each click starts a command of its own.
  void ConnectCommand(QAbstractButton& button, void (MainWindow::*command)());

  // The game, for the command under way to change. The command's first call records the
  // step that undo brings back; a command that changes nothing does not call it and records
  // none.
  Game& GameToChange();
  void TellUndoAvailable();

  // The commands, each named by the button whose click runs it.
  void ResetClicked();
  void NextDayClicked();
  void AssignClicked();
  void TreatClicked();
  void AskFirstTreatment(const std::string& healer);
  void EffectClicked();
  void HealingClicked();
  void SaveClicked();
  void LoadClicked();

  // Runs work on the file away from the window's thread, then finish with the failure
  // handling of a click. Meanwhile the window takes no command and shows that it is busy;
  // the user may walk away from it, which leaves the game as it was.
  void RunFileWork(bool saving, std::function<void(FileProgress&)> work,
                   std::function<void()> finish);
  void FinishFileWork(const std::exception_ptr& failure, const std::function<void()>& finish,
                      bool closing);
  void LeaveFileWork(bool saving, bool untouched, bool closing);

  // The patient of the current row of the patient grid, 1 to 137.
  int SelectedPatient() const;

  // The text of the healer box as the model stores it: Windows-1252, "?" for what it cannot
  // hold.
  std::string HealerText() const;

  static constexpr std::size_t kUndoDepth = 100;
  // Some hundred games of every size; a game with a name of megabytes keeps fewer steps.
  static constexpr std::size_t kUndoBudget = std::size_t{64} << 20;

  // What undo brings back whole.
  struct Step {
    Game game;
    Drawing drawing;
  };
  void Restore(Step step);

  Game& game_;
  std::unique_ptr<Ui::MainWindow> ui_;  // the controls of main_window.ui
  Drawing drawing_;                     // as shown now
  UndoHistory<Step> history_{kUndoDepth, kUndoBudget};
  bool changing_ = false;               // whether the command under way has recorded its step
  std::unique_ptr<FileWork> fileWork_;  // while a file is saved or loaded
};

}  // namespace pocken
