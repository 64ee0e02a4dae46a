// The form of the main window: its controls with their positions, sizes, settings and tab
// order, and which command each button's click runs. Positions
// and sizes are pixels at 96 pixels per inch, left and top inside the window.

#include <iterator>

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

#include "platform/form_look.h"
#include "platform/system_colour.h"
#include "platform/window_frame.h"
#include "widgets/combo_box.h"
#include "widgets/command_guard.h"
#include "widgets/label.h"
#include "widgets/push_button.h"
#include "widgets/string_grid.h"
#include "window/main_window.h"

namespace pocken {
namespace {

using widgets::StringGridSettings;

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry) {
  auto* button = new widgets::PushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QLabel* CreateLabel(QWidget* parent, const char* name, const QPoint& position,
                    const QString& text = {}, const QColor& color = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  label->move(position);
  label->adjustSize();
  return label;
}

}  // namespace

void MainWindow::CreateControls() {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setFont(platform::MsSansSerif8());
  QPalette background = palette();
  background.setColor(QPalette::Window, platform::System3DLight());
  setPalette(background);
  setAutoFillBackground(true);

  patientGrid_ = widgets::CreateStringGrid(this, QStringLiteral("patientGrid"), {48, 48, 473, 241},
                                           StringGridSettings{5, 138, 80, 24});

  healerBox_ = new widgets::ComboBox(this);
  healerBox_->setObjectName(QStringLiteral("healerBox"));
  healerBox_->setGeometry(544, 48, 177, 21);
  healerBox_->addItems({QString(), QStringLiteral("Tamberic"), QStringLiteral("Elvane"),
                        QStringLiteral("Quintorin")});
  widgets::SetEntryHeight(*healerBox_, 13);
  widgets::SetUpAutoComplete(*healerBox_);
  healerBox_->setCurrentIndex(-1);
  healerBox_->setEditText(QStringLiteral("Heiler"));

  assignButton_ =
      CreateButton(this, "assignButton", QStringLiteral("Heiler zuweisen"), {544, 96, 177, 41});
  treatButton_ =
      CreateButton(this, "treatButton", QStringLiteral("Behandeln"), {544, 160, 177, 41});
  effectButton_ =
      CreateButton(this, "effectButton", QStringLiteral("Sondereffekt"), {544, 224, 81, 41});
  nextDayButton_ =
      CreateButton(this, "nextDayButton", QStringLiteral("Nächster Tag"), {48, 320, 625, 57});
  resetButton_ = CreateButton(this, "resetButton", QStringLiteral("Reset"), {144, 408, 113, 41});
  saveButton_ = CreateButton(this, "saveButton", QStringLiteral("Speichern"), {416, 408, 75, 25});
  loadButton_ = CreateButton(this, "loadButton", QStringLiteral("Laden"), {520, 408, 75, 25});
  tallyGrid_ = widgets::CreateStringGrid(this, QStringLiteral("tallyGrid"), {760, 56, 193, 177},
                                         StringGridSettings{2, 5, 64, 24});
  healingButton_ =
      CreateButton(this, "healingButton", QStringLiteral("Sonderheilung"), {648, 224, 73, 41});
  bandGrid_ = widgets::CreateStringGrid(this, QStringLiteral("bandGrid"), {760, 272, 193, 225},
                                        StringGridSettings{2, 8, 64, 24});

  healedCaption_ = CreateLabel(this, "healedCaption", {48, 408}, QStringLiteral("Geheilt:"));
  healedCount_ = CreateLabel(this, "healedCount", {96, 408}, {}, QColor(0, 128, 0));
  deadCaption_ = CreateLabel(this, "deadCaption", {48, 432}, QStringLiteral("Tot:"));
  deadCount_ = CreateLabel(this, "deadCount", {96, 432}, {}, QColor(255, 0, 0));
  lastDayCaption_ = CreateLabel(this, "lastDayCaption", {48, 464}, QStringLiteral("Letzter Tag:"));
  lastDayCount_ = CreateLabel(this, "lastDayCount", {112, 464});

  // What a screen reader calls the controls that show no text of their own: the grids, the
  // healer box (whose text changes) and the counts, which it names with their captions.
  patientGrid_->setAccessibleName(QStringLiteral("Kranke"));
  healerBox_->setAccessibleName(QStringLiteral("Heiler"));
  tallyGrid_->setAccessibleName(QStringLiteral("Patienten je Heiler"));
  bandGrid_->setAccessibleName(QStringLiteral("Nivesen je Zustand"));
  widgets::SetCaption(*healedCount_, *healedCaption_);
  widgets::SetCaption(*deadCount_, *deadCaption_);
  widgets::SetCaption(*lastDayCount_, *lastDayCaption_);

  QWidget* const tabOrder[] = {patientGrid_,  healerBox_,     assignButton_,  treatButton_,
                               effectButton_, nextDayButton_, resetButton_,   saveButton_,
                               loadButton_,   tallyGrid_,     healingButton_, bandGrid_};
  for (std::size_t k = 1; k < std::size(tabOrder); ++k) setTabOrder(tabOrder[k - 1], tabOrder[k]);
  patientGrid_->setFocus();

  widgets::ConnectClick(*resetButton_, *this, [this] { ResetOutbreak(); });
  widgets::ConnectClick(*nextDayButton_, *this, [this] { NextDay(); });
  widgets::ConnectClick(*assignButton_, *this, [this] { AssignHealer(); });
  widgets::ConnectClick(*treatButton_, *this, [this] { Treat(); });
  widgets::ConnectClick(*effectButton_, *this, [this] { AddLifePoints(); });
  widgets::ConnectClick(*healingButton_, *this, [this] { SpecialHealing(); });
  widgets::ConnectClick(*saveButton_, *this, [this] { Save(); });
  widgets::ConnectClick(*loadButton_, *this, [this] { Load(); });

  platform::SetOuterGeometry(*this, {261, 209, 1044, 540});
}

}  // namespace pocken
