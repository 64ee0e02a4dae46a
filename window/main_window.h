#pragma once

// The main window and the commands behind its buttons.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "model/game.h"

namespace Ui {
class MainWindow;
}

namespace pocken {

// The program's title: the window's caption and the caption of its message boxes.
inline constexpr char kProgramTitle[] = "Tharnel-Pocken-Simulator";

// The most characters of a text that a cell of the window shows; the roster keeps the rest.
inline constexpr std::size_t kShownTextLength = 1024;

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

 private:
  // Creates the controls of main_window.ui and gives them what a form description cannot
  // (main_window_form.cpp).
  void CreateControls();
  void WriteFixedTexts();

  void ResetOutbreak();
  void NextDay();
  void AssignHealer();
  void Treat();
  void TreatFirstTimers(const std::string& healer);
  void AddLifePoints();
  void SpecialHealing();
  void Save();
  void Load();

  // The patient of the current row of the patient grid, 1 to 137.
  int SelectedPatient() const;

  // The text of the healer box as the model stores it: Windows-1252, "?" for what it cannot
  // hold.
  std::string HealerText() const;

  Game& game_;
  std::unique_ptr<Ui::MainWindow> ui_;  // the controls of main_window.ui
};

}  // namespace pocken
