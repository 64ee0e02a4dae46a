#pragma once

// Unit1: the main window TForm1 and the commands behind its buttons.

#include <cstddef>
#include <string>

#include <QWidget>

#include "model/random_source.h"
#include "model/roster.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pocken {

// The program's title: the window's caption and the caption of its message boxes.
inline constexpr char kProgramTitle[] = "Tharnel-Pocken-Simulator";

// The most characters of a text that a cell of the window shows; the roster keeps the rest.
inline constexpr std::size_t kShownTextLength = 1024;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The window works on roster and draws from random for as long as it lives.
  TForm1(Roster& roster, RandomSource& random, QWidget* parent = nullptr);

  // The controls of the form description (unit1_form.cpp), in tab order.
  QTableWidget* sgKranke = nullptr;
  QComboBox* cbHeiler = nullptr;
  QPushButton* btZuweisen = nullptr;
  QPushButton* btBehandeln = nullptr;
  QPushButton* btEffect = nullptr;
  QPushButton* btNextTurn = nullptr;
  QPushButton* btReset = nullptr;
  QPushButton* btSave = nullptr;
  QPushButton* btLoad = nullptr;
  QTableWidget* sgPat = nullptr;
  QPushButton* btWunder = nullptr;
  QTableWidget* sgZustand = nullptr;
  QLabel* lbGeheilt = nullptr;
  QLabel* lbgeheiltzahl = nullptr;
  QLabel* lbTot = nullptr;
  QLabel* lbtotzahl = nullptr;
  QLabel* lbSchub = nullptr;
  QLabel* lbschubzahl = nullptr;

  // Writes the fixed texts and seeds the random generator; runs once, at creation.
  void FormCreate();

  // Runs the status pass and draws its results: tally, patient rows, counters, band
  // counts, last-day count, in that order.
  void RefreshDisplay();

  // The commands; each button's click runs its handler through platform::ConnectClick.
  void btResetClick();
  void btNextTurnClick();
  void btZuweisenClick();
  void btBehandelnClick();
  void btEffectClick();
  void btWunderClick();
  void btSaveClick();
  void btLoadClick();

  // The patient of the current row of sgKranke, 1 to 137.
  int SelectedPatient() const;

  // The text of cbHeiler as the model stores it: Windows-1252, "?" for what it cannot hold.
  std::string HealerText() const;

 private:
  // Creates the controls with their positions, sizes, settings and tab order
  // (unit1_form.cpp, the form description).
  void InitializeComponent();

  Roster& roster_;
  RandomSource& random_;
};

}  // namespace pocken
