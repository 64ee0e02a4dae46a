#include "window/main_window.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "model/roster.h"
#include "platform/encoding.h"
#include "savefile/save_file.h"
#include "text/integer_text.h"
#include "ui_main_window.h"
#include "widgets/combo_box.h"
#include "widgets/dialogs.h"
#include "widgets/label.h"
#include "widgets/string_grid.h"

namespace pocken {
namespace {

using platform::ParseInteger;
using text::IntegerText;
using widgets::InputBox;
using widgets::SetCell;
using widgets::SetLabelText;
using widgets::SetRowCount;
using widgets::ShowMessage;

// The model's Windows-1252 text as a cell shows it: its first kShownTextLength characters.
// A cell cuts its text at its edge anyway, and Qt lays out the whole text of a cell on every
// paint, so a name of megabytes from a save file would freeze the window.
QString Text(std::string_view bytes) {
  return platform::FromWindows1252(bytes.substr(0, kShownTextLength));
}

constexpr std::array<const char*, 5> kPatientHeaders{"ID", "LeP", "Krankheitstag", "Behandelnder",
                                                     "Anbehandelt?"};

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
    SetCell(*ui_->bandGrid, 0, band, Text(kConditionBands[band - 1].name));
  }
}

void MainWindow::Draw(const StatusReport& report) {
  // 1. The healer tally, below the header row. No healer of an earlier run stays: rows the
  // tally no longer needs are dropped with their texts, and every row it shows is written
  // whole.
  SetRowCount(*ui_->tallyGrid, static_cast<int>(report.tally.size()) + 1);
  for (int line = 1; line <= static_cast<int>(report.tally.size()); ++line) {
    const HealerCount& count = report.tally[line - 1];
    SetCell(*ui_->tallyGrid, 0, line, Text(count.healer));
    SetCell(*ui_->tallyGrid, 1, line, Text(IntegerText(count.patients)));
  }

  // 2. The patient rows: row n is patient n.
  for (int n = 1; n <= kPatientCount; ++n) {
    const std::array<std::string_view, 5> texts = report.patientRows[n - 1].Texts();
    for (int col = 0; col < static_cast<int>(texts.size()); ++col) {
      SetCell(*ui_->patientGrid, col, n, Text(texts[col]));
    }
  }

  // 3. The two counters.
  SetLabelText(*ui_->healedCount, Text(IntegerText(report.healedCount)));
  SetLabelText(*ui_->deadCount, Text(IntegerText(report.deadCount)));

  // 4. The band counts, rows 1 to 7.
  for (int band = 1; band <= kBandCount; ++band) {
    SetCell(*ui_->bandGrid, 1, band, Text(IntegerText(report.bandCounts[band - 1])));
  }

  // 5. The last-day count.
  SetLabelText(*ui_->lastDayCount, Text(IntegerText(report.lastDayCount)));
}

void MainWindow::ResetOutbreak() {
  Draw(game_.Reset());
}

void MainWindow::NextDay() {
  Draw(game_.NextDay());
}

void MainWindow::AssignHealer() {
  Draw(game_.AssignHealer(SelectedPatient(), HealerText()));
}

void MainWindow::Treat() {
  const std::string healer = HealerText();
  const TreatmentPlan plan = game_.PlanTreatment(healer);
  if (!plan.HasPatients()) {
    ShowMessage(*this, QStringLiteral("Dieser Heiler hat keine Patienten"),
                [this] { Draw(game_.Refresh()); });
    return;
  }
  if (!plan.followUps) return TreatFirstTimers(healer);
  AskFollowUpAmount(*this, [this, healer](std::int32_t amount) {
    if (const auto report = game_.TreatFollowUps(healer, amount)) return Draw(*report);
    TreatFirstTimers(healer);
  });
}

void MainWindow::TreatFirstTimers(const std::string& healer) {
  AskFirstTreatmentAmount(
      *this, [this, healer](std::int32_t amount) { Draw(game_.TreatFirstTimers(healer, amount)); });
}

void MainWindow::AddLifePoints() {
  const int n = SelectedPatient();
  AskAmount(*this, QStringLiteral("LeP"), QStringLiteral("Bitte LeP-Zahl eingeben"),
            QStringLiteral("0"),
            [this, n](std::int32_t amount) { Draw(game_.AddLifePoints(n, amount)); });
}

void MainWindow::SpecialHealing() {
  Draw(game_.SpecialHealing(SelectedPatient()));
}

void MainWindow::Save() {
  SaveRoster(game_.roster());
}

void MainWindow::Load() {
  Roster loaded;
  LoadRoster(loaded);
  Draw(game_.Load(std::move(loaded)));
}

int MainWindow::SelectedPatient() const {
  return widgets::CurrentRow(*ui_->patientGrid);
}

std::string MainWindow::HealerText() const {
  return platform::ToWindows1252(widgets::ComboText(*ui_->healerBox));
}

}  // namespace pocken
