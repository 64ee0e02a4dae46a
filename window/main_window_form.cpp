// The form of the main window beyond main_window.ui: what depends on the system it runs on
// (the form's font with its fallbacks, the system's colour, the labels' sizes in that font,
// the outer frame), the grids' settings, the healer box's start, the screen reader's captions
// of the counts, and which command each button's click runs. Positions and sizes are pixels
// at 96 pixels per inch, left and top inside the window.

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "platform/form_look.h"
#include "platform/system_colour.h"
#include "platform/window_frame.h"
#include "ui_main_window.h"
#include "widgets/combo_box.h"
#include "widgets/command_guard.h"
#include "widgets/label.h"
#include "widgets/string_grid.h"
#include "window/main_window.h"

namespace pocken {

using widgets::StringGridSettings;

void MainWindow::CreateControls() {
  // Font and colour first: the controls take them on as they are made.
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setFont(platform::MsSansSerif8());
  QPalette background = palette();
  background.setColor(QPalette::Window, platform::System3DLight());
  setPalette(background);
  setAutoFillBackground(true);

  ui_->setupUi(this);

  widgets::SetUpStringGrid(*ui_->patientGrid, StringGridSettings{5, 138, 80, 24});
  widgets::SetUpStringGrid(*ui_->tallyGrid, StringGridSettings{2, 5, 64, 24});
  widgets::SetUpStringGrid(*ui_->bandGrid, StringGridSettings{2, 8, 64, 24});

  widgets::SetEntryHeight(*ui_->healerBox, 13);
  widgets::SetUpAutoComplete(*ui_->healerBox);
  ui_->healerBox->setCurrentIndex(-1);
  ui_->healerBox->setEditText(QStringLiteral("Heiler"));

  // A label is as large as its text in the font the system gives it.
  for (QLabel* label : {ui_->healedCaption, ui_->healedCount, ui_->deadCaption, ui_->deadCount,
                        ui_->lastDayCaption, ui_->lastDayCount}) {
    label->adjustSize();
  }
  widgets::SetCaption(*ui_->healedCount, *ui_->healedCaption);
  widgets::SetCaption(*ui_->deadCount, *ui_->deadCaption);
  widgets::SetCaption(*ui_->lastDayCount, *ui_->lastDayCaption);
  ui_->patientGrid->setFocus();

  widgets::ConnectClick(*ui_->resetButton, *this, [this] { ResetOutbreak(); });
  widgets::ConnectClick(*ui_->nextDayButton, *this, [this] { NextDay(); });
  widgets::ConnectClick(*ui_->assignButton, *this, [this] { AssignHealer(); });
  widgets::ConnectClick(*ui_->treatButton, *this, [this] { Treat(); });
  widgets::ConnectClick(*ui_->effectButton, *this, [this] { AddLifePoints(); });
  widgets::ConnectClick(*ui_->healingButton, *this, [this] { SpecialHealing(); });
  widgets::ConnectClick(*ui_->saveButton, *this, [this] { Save(); });
  widgets::ConnectClick(*ui_->loadButton, *this, [this] { Load(); });

  platform::SetOuterGeometry(*this, {261, 209, 1044, 540});
}

}  // namespace pocken
