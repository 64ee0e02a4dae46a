#include "window/unit1.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/status_pass.h"
#include "platform/combo_box.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/label.h"
#include "platform/string_grid.h"
#include "platform/text.h"
#include "savefile/save_file.h"

namespace pocken {
namespace {

using platform::InputBox;
using platform::IntToStr;
using platform::SetCell;
using platform::SetLabelText;
using platform::SetRowCount;
using platform::ShowMessage;
using platform::StrToInt;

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
           [answer = std::move(answer)](const QString& text) { answer(StrToInt(text)); });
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

TForm1::TForm1(Roster& roster, RandomSource& random, QWidget* parent)
    : QWidget(parent), roster_(roster), random_(random) {
  InitializeComponent();
  FormCreate();
}

void TForm1::FormCreate() {
  for (int col = 0; col < static_cast<int>(kPatientHeaders.size()); ++col) {
    SetCell(*sgKranke, col, 0, QLatin1String(kPatientHeaders[col]));
  }
  SetCell(*sgPat, 0, 0, QStringLiteral("Heiler"));
  SetCell(*sgPat, 1, 0, QStringLiteral("Patienten"));
  SetCell(*sgZustand, 0, 0, QStringLiteral("Zustand"));
  SetCell(*sgZustand, 1, 0, QStringLiteral("Nivesen"));
  for (int band = 1; band <= kBandCount; ++band) {
    SetCell(*sgZustand, 0, band, Text(kConditionBands[band - 1].name));
  }
  random_.Randomize();
}

void TForm1::RefreshDisplay() {
  const StatusReport report = StatusPass(roster_);

  // 1. The healer tally, below the header row of sgPat. No healer of an earlier run stays:
  // rows the tally no longer needs are dropped with their texts, and every row it shows is
  // written whole.
  SetRowCount(*sgPat, static_cast<int>(report.tally.size()) + 1);
  for (int line = 1; line <= static_cast<int>(report.tally.size()); ++line) {
    const TCounter& counter = report.tally[line - 1];
    SetCell(*sgPat, 0, line, Text(counter.Heiler));
    SetCell(*sgPat, 1, line, Text(IntToStr(counter.Patienten)));
  }

  // 2. The patient rows: row n is patient n.
  for (int n = 1; n <= kPatientCount; ++n) {
    const std::array<std::string_view, 5> texts = report.patientRows[n - 1].Texts();
    for (int col = 0; col < static_cast<int>(texts.size()); ++col) {
      SetCell(*sgKranke, col, n, Text(texts[col]));
    }
  }

  // 3. The two counters.
  SetLabelText(*lbgeheiltzahl, Text(IntToStr(report.GeheiltZahl)));
  SetLabelText(*lbtotzahl, Text(IntToStr(report.TotZahl)));

  // 4. The band counts, rows 1 to 7 of sgZustand.
  for (int band = 1; band <= kBandCount; ++band) {
    SetCell(*sgZustand, 1, band, Text(IntToStr(report.bandCounts[band - 1])));
  }

  // 5. The last-day count.
  SetLabelText(*lbschubzahl, Text(IntToStr(report.lastDayCount)));
}

void TForm1::btResetClick() {
  ResetOutbreak(roster_, random_);
  RefreshDisplay();
}

void TForm1::btNextTurnClick() {
  AdvanceDay(roster_, random_);
  // The pass tallies before it marks: the second run lists the new markers in the tally.
  RefreshDisplay();
  RefreshDisplay();
}

void TForm1::btZuweisenClick() {
  const int n = SelectedPatient();
  AssignHealer(roster_, n, HealerText());
  RefreshDisplay();
}

void TForm1::btBehandelnClick() {
  const std::string healer = HealerText();
  const TreatmentPlan plan = PlanTreatment(roster_, healer);
  if (!plan.HasPatients()) {
    ShowMessage(*this, QStringLiteral("Dieser Heiler hat keine Patienten"),
                [this] { RefreshDisplay(); });
    return;
  }
  // The follow-up group's dialog, when it comes, comes before the first treatment's.
  auto treatFirstTimers = [this, healer, plan] {
    if (!plan.firstTreatments) return RefreshDisplay();
    AskFirstTreatmentAmount(*this, [this, healer](std::int32_t amount) {
      TreatFirstTimers(roster_, healer, amount);
      RefreshDisplay();
    });
  };
  if (!plan.followUps) return treatFirstTimers();
  AskFollowUpAmount(*this, [this, healer, treatFirstTimers](std::int32_t amount) {
    TreatFollowUps(roster_, healer, amount);
    treatFirstTimers();
  });
}

void TForm1::btEffectClick() {
  const int n = SelectedPatient();
  AskAmount(*this, QStringLiteral("LeP"), QStringLiteral("Bitte LeP-Zahl eingeben"),
            QStringLiteral("0"), [this, n](std::int32_t amount) {
              AddLeP(roster_, n, amount);
              // The pass tallies before it marks: the second run lists the new markers in
              // the tally.
              RefreshDisplay();
              RefreshDisplay();
            });
}

void TForm1::btWunderClick() {
  const int n = SelectedPatient();
  SpecialHealing(roster_, n);
  // The pass tallies before it marks: the second run lists the new markers in the tally.
  RefreshDisplay();
  RefreshDisplay();
}

void TForm1::btSaveClick() {
  SaveRoster(roster_);
}

void TForm1::btLoadClick() {
  LoadRoster(roster_);
  RefreshDisplay();
}

int TForm1::SelectedPatient() const {
  return platform::CurrentRow(*sgKranke);
}

std::string TForm1::HealerText() const {
  return platform::ToWindows1252(platform::ComboText(*cbHeiler));
}

}  // namespace pocken
