#include "window/main_window.h"

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "model/roster.h"
#include "savefile/save_file.h"
#include "ui_main_window.h"
#include "widgets/combo_box.h"
#include "widgets/command_guard.h"
#include "widgets/dialogs.h"
#include "widgets/label.h"
#include "widgets/string_grid.h"
#include "window/encoding.h"
#include "window/file_work.h"

namespace pocken {
namespace {

using widgets::InputBox;
using widgets::SetCell;
using widgets::SetLabelText;
using widgets::SetRowCount;
using widgets::ShowMessage;

constexpr std::array<const char*, kPatientColumns> kPatientHeaders{"ID", "LeP", "Krankheitstag",
                                                                   "Behandelnder", "Anbehandelt?"};

// The amount dialogs of a treatment; answer runs with the typed amount once the dialog is
// done. Text that is not a whole number ends the command there, as a failed step does.
void AskAmount(QWidget& owner, const QString& caption, const QString& prompt,
               const QString& defaultText, std::function<void(std::int32_t)> answer) {
  InputBox(owner, caption, prompt, defaultText,
           [answer = std::move(answer)](const QString& text) { answer(ParseInteger(text)); });
}

void AskFollowUpAmount(QWidget& owner, std::function<void(std::int32_t)> answer) {
  AskAmount(owner, QStringLiteral("Weiterbehandlung"),
            QStringLiteral("Für die Weiterbehandlung legen sie bitte eine Heilkunde "
                           "Krankheiten-Probe erschwert um 5 ab. Geben sie die HALBEN TaP* ein."),
            QString(), std::move(answer));
}

void AskFirstTreatmentAmount(QWidget& owner, std::function<void(std::int32_t)> answer) {
  AskAmount(owner, QStringLiteral("Erstheilung"),
            QStringLiteral("In der behandelten Patientengruppe befinden sich Patienten, die zum "
                           "ERSTEN Mal behandelt werden. Bitte geben sie die TaP* einer "
                           "Heilkunde Krankheiten-Probe erschwert um 10 ein."),
            QStringLiteral("0"), std::move(answer));
}

}  // namespace

MainWindow::MainWindow(Game& game, QWidget* parent)
    : QWidget(parent), game_(game), ui_(std::make_unique<Ui::MainWindow>()) {
  CreateControls();
  WriteFixedTexts();
  // Nothing drawn yet: the tally grid's empty lines, as it was made.
  drawing_.tally.resize(static_cast<std::size_t>(widgets::RowCount(*ui_->tallyGrid) - 1));
}

MainWindow::~MainWindow() = default;

void MainWindow::WriteFixedTexts() {
  for (int col = 0; col < static_cast<int>(kPatientHeaders.size()); ++col) {
    SetCell(*ui_->patientGrid, col, 0, QLatin1String(kPatientHeaders[col]));
  }
  SetCell(*ui_->tallyGrid, 0, 0, QStringLiteral("Heiler"));
  SetCell(*ui_->tallyGrid, 1, 0, QStringLiteral("Patienten"));
  SetCell(*ui_->bandGrid, 0, 0, QStringLiteral("Zustand"));
  SetCell(*ui_->bandGrid, 1, 0, QStringLiteral("Nivesen"));
  for (int band = 1; band <= kBandCount; ++band) {
    SetCell(*ui_->bandGrid, 0, band, FromWindows1252(kConditionBands[band - 1].name));
  }
}

void MainWindow::Draw(const StatusReport& report) {
  Display(DrawingOf(report));
}

void MainWindow::Display(Drawing drawing) {
  // 1. The healer tally, below the header row. No healer of an earlier run stays: rows the
  // tally no longer needs are dropped with their texts, and every row it shows is written
  // whole.
  SetRowCount(*ui_->tallyGrid, static_cast<int>(drawing.tally.size()) + 1);
  for (int line = 1; line <= static_cast<int>(drawing.tally.size()); ++line) {
    SetCell(*ui_->tallyGrid, 0, line, drawing.tally[line - 1][0]);
    SetCell(*ui_->tallyGrid, 1, line, drawing.tally[line - 1][1]);
  }

  // 2. The patient rows: row n is patient n.
  for (int n = 1; n <= kPatientCount; ++n) {
    const std::array<QString, kPatientColumns>& texts = drawing.patientRows[n - 1];
    for (int col = 0; col < static_cast<int>(texts.size()); ++col) {
      SetCell(*ui_->patientGrid, col, n, texts[col]);
    }
  }

  // 3. The two counters.
  SetLabelText(*ui_->healedCount, drawing.healedCount);
  SetLabelText(*ui_->deadCount, drawing.deadCount);

  // 4. The band counts, rows 1 to 7.
  for (int band = 1; band <= kBandCount; ++band) {
    SetCell(*ui_->bandGrid, 1, band, drawing.bandCounts[band - 1]);
  }

  // 5. The last-day count.
  SetLabelText(*ui_->lastDayCount, drawing.lastDayCount);
  drawing_ = std::move(drawing);
}

bool MainWindow::TakesCommands() const {
  return QApplication::activeModalWidget() == nullptr && !fileWork_;
}

void MainWindow::Undo() {
  if (!TakesCommands() || !history_.CanUndo()) return;
  Restore(history_.Undo({game_, drawing_}, game_.Footprint()));
}

void MainWindow::Redo() {
  if (!TakesCommands() || !history_.CanRedo()) return;
  Restore(history_.Redo({game_, drawing_}, game_.Footprint()));
}

void MainWindow::Restore(Step step) {
  game_ = std::move(step.game);
  Display(std::move(step.drawing));
  TellUndoAvailable();
}

void MainWindow::ConnectCommand(QAbstractButton& button, void (MainWindow::*command)()) {
  widgets::ConnectClick(button, *this, [this, command] {
    if (!TakesCommands()) return;
    changing_ = false;
    (this->*command)();
  });
}

Game& MainWindow::GameToChange() {
  if (!changing_) {
    history_.Record({game_, drawing_}, game_.Footprint());
    changing_ = true;
    TellUndoAvailable();
  }
  return game_;
}

void MainWindow::TellUndoAvailable() {
  emit UndoAvailable(history_.CanUndo(), history_.CanRedo());
}

void MainWindow::ResetClicked() {
  Draw(GameToChange().ResetOutbreak());
}

void MainWindow::NextDayClicked() {
  Draw(GameToChange().NextDay());
}

void MainWindow::AssignClicked() {
  const int n = SelectedPatient();
  const std::string healer = HealerText();
  Draw(GameToChange().AssignHealer(n, healer));
}

void MainWindow::TreatClicked() {
  const std::string healer = HealerText();
  const TreatmentPlan plan = game_.PlanTreatment(healer);
  if (!plan.HasPatients()) {
    ShowMessage(*this, QStringLiteral("Dieser Heiler hat keine Patienten"),
                [this] { Draw(game_.Refresh()); });
    return;
  }
  if (!plan.followUps) return AskFirstTreatment(healer);
  AskFollowUpAmount(*this, [this, healer](std::int32_t amount) {
    if (const auto report = GameToChange().TreatFollowUps(healer, amount)) return Draw(*report);
    AskFirstTreatment(healer);
  });
}

void MainWindow::AskFirstTreatment(const std::string& healer) {
  AskFirstTreatmentAmount(*this, [this, healer](std::int32_t amount) {
    Draw(GameToChange().TreatFirstTimers(healer, amount));
  });
}

void MainWindow::EffectClicked() {
  const int n = SelectedPatient();
  AskAmount(*this, QStringLiteral("LeP"), QStringLiteral("Bitte LeP-Zahl eingeben"),
            QStringLiteral("0"),
            [this, n](std::int32_t amount) { Draw(GameToChange().AddLifePoints(n, amount)); });
}

void MainWindow::HealingClicked() {
  Draw(GameToChange().SpecialHealing(SelectedPatient()));
}

void MainWindow::SaveClicked() {
  // A copy: the game may not change during the save, but the window may be closed.
  RunFileWork(
      true,
      [roster = game_.roster()](FileProgress& progress) {
        SaveRoster(roster, kSaveFileName, &progress);
      },
      [] {});
}

void MainWindow::LoadClicked() {
  auto loaded = std::make_shared<Roster>();
  RunFileWork(
      false, [loaded](FileProgress& progress) { LoadRoster(*loaded, kSaveFileName, &progress); },
      [this, loaded] { Draw(GameToChange().Load(std::move(*loaded))); });
}

void MainWindow::RunFileWork(bool saving, std::function<void(FileProgress&)> work,
                             std::function<void()> finish) {
  fileWork_ = std::make_unique<FileWork>(
      *this, saving ? FileWork::Kind::kSave : FileWork::Kind::kLoad,
      [this, finish = std::move(finish)](const std::exception_ptr& failure, bool closing) {
        FinishFileWork(failure, finish, closing);
      },
      [this, saving](bool untouched, bool closing) { LeaveFileWork(saving, untouched, closing); });
  fileWork_->Start(std::move(work));
}

void MainWindow::FinishFileWork(const std::exception_ptr& failure,
                                const std::function<void()>& finish, bool closing) {
  fileWork_.reset();
  widgets::RunCommand(*this, [&] {
    if (failure) std::rethrow_exception(failure);
    finish();
  });
  // A window closed during a save closes now, unless the save failed: its report stays on
  // the window, with the game that is not saved.
  if (closing && !failure) close();
}

void MainWindow::LeaveFileWork(bool saving, bool untouched, bool closing) {
  fileWork_.reset();
  if (closing) {
    close();
  } else if (saving) {
    ShowMessage(*this,
                untouched ? QStringLiteral("Das Spiel wurde nicht gespeichert; Test.sav ist "
                                           "unverändert.")
                          : QStringLiteral("Das Spiel ist vielleicht nicht gespeichert: Das "
                                           "System schreibt Test.sav noch. Speichern Sie erneut, "
                                           "sobald es antwortet."),
                [] {});
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (fileWork_ && !fileWork_->MayClose()) {
    event->ignore();
    return;
  }
  fileWork_.reset();
  QWidget::closeEvent(event);
}

int MainWindow::SelectedPatient() const {
  return widgets::CurrentRow(*ui_->patientGrid);
}

std::string MainWindow::HealerText() const {
  return ToWindows1252(widgets::ComboText(*ui_->healerBox));
}

}  // namespace pocken
