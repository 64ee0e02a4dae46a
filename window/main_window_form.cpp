// The form of the main window beyond main_window.ui: what depends on the system it runs on
// (the form's font with its fallbacks, the system's colour, the labels' sizes in that font,
// the outer frame), the grids' settings, the healer box's start, the screen reader's captions
// of the counts, and which command each button's click runs. Positions and sizes are pixels
// at 96 pixels per inch, left and top inside the window.

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>

#include "model/roster.h"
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
namespace {

using widgets::StringGridSettings;

bool TypingInAField() {
  return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
}

}  // namespace

void MainWindow::CreateControls() {
  // Font and colour first: the controls take them on as they are made.
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setFont(platform::MsSansSerif8());
  QPalette background = palette();
  background.setColor(QPalette::Window, platform::System3DLight());
  setPalette(background);
  setAutoFillBackground(true);

  ui_->setupUi(this);

  // A grid's rows count its header row.
  widgets::SetUpStringGrid(*ui_->patientGrid,
                           StringGridSettings{kPatientColumns, kPatientCount + 1, 80, 24});
  // The tally shows four empty lines until it is first drawn.
  widgets::SetUpStringGrid(*ui_->tallyGrid, StringGridSettings{2, 5, 64, 24});
  widgets::SetUpStringGrid(*ui_->bandGrid, StringGridSettings{2, kBandCount + 1, 64, 24});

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

  ConnectCommand(*ui_->resetButton, &MainWindow::ResetClicked);
  ConnectCommand(*ui_->nextDayButton, &MainWindow::NextDayClicked);
  ConnectCommand(*ui_->assignButton, &MainWindow::AssignClicked);
  ConnectCommand(*ui_->treatButton, &MainWindow::TreatClicked);
  ConnectCommand(*ui_->effectButton, &MainWindow::EffectClicked);
  ConnectCommand(*ui_->healingButton, &MainWindow::HealingClicked);
  ConnectCommand(*ui_->saveButton, &MainWindow::SaveClicked);
  ConnectCommand(*ui_->loadButton, &MainWindow::LoadClicked);

  // Undo and redo by the platform's keys, and by Ctrl+Y and Ctrl+Shift+Z everywhere. A text
  // field takes the platform's keys for its own typing before a shortcut sees them; the
  // others do nothing there, as they do in the platform's fields.
  auto* undo = new QShortcut(this);
  undo->setKeys(QKeySequence::Undo);
  connect(undo, &QShortcut::activated, this, [this] {
    if (!TypingInAField()) Undo();
  });
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& key :
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
    if (!redoKeys.contains(key)) redoKeys.append(key);
  }
  auto* redo = new QShortcut(this);
  redo->setKeys(redoKeys);
  connect(redo, &QShortcut::activated, this, [this] {
    if (!TypingInAField()) Redo();
  });

  platform::SetOuterGeometry(*this, platform::OnScreen({261, 209, 1044, 540}));
}

}  // namespace pocken
