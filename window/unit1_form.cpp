// The form description of Form1: the window, its controls with their positions,
// sizes, settings and tab order, and which handler each button's click runs. Positions
// and sizes are pixels at 96 pixels per inch, left and top inside the window.

#include <iterator>

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

#include "platform/combo_box.h"
#include "platform/command_guard.h"
#include "platform/form_look.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/string_grid.h"
#include "platform/system_colour.h"
#include "platform/window_frame.h"
#include "window/unit1.h"

namespace pocken {
namespace {

using platform::StringGridSettings;

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry) {
  auto* button = new platform::PushButton(caption, parent);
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

void TForm1::InitializeComponent() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  setFont(platform::MsSansSerif8());
  QPalette background = palette();
  background.setColor(QPalette::Window, platform::System3DLight());
  setPalette(background);
  setAutoFillBackground(true);

  sgKranke = platform::CreateStringGrid(this, QStringLiteral("sgKranke"), {48, 48, 473, 241},
                                        StringGridSettings{5, 138, 80, 24});

  cbHeiler = new platform::ComboBox(this);
  cbHeiler->setObjectName(QStringLiteral("cbHeiler"));
  cbHeiler->setGeometry(544, 48, 177, 21);
  cbHeiler->addItems({QString(), QStringLiteral("Tamberic"), QStringLiteral("Elvane"),
                      QStringLiteral("Quintorin")});
  platform::SetEntryHeight(*cbHeiler, 13);
  platform::SetUpAutoComplete(*cbHeiler);
  cbHeiler->setCurrentIndex(-1);
  cbHeiler->setEditText(QStringLiteral("Heiler"));

  btZuweisen =
      CreateButton(this, "btZuweisen", QStringLiteral("Heiler zuweisen"), {544, 96, 177, 41});
  btBehandeln = CreateButton(this, "btBehandeln", QStringLiteral("Behandeln"), {544, 160, 177, 41});
  btEffect = CreateButton(this, "btEffect", QStringLiteral("Sondereffekt"), {544, 224, 81, 41});
  btNextTurn = CreateButton(this, "btNextTurn", QStringLiteral("Nächster Tag"), {48, 320, 625, 57});
  btReset = CreateButton(this, "btReset", QStringLiteral("Reset"), {144, 408, 113, 41});
  btSave = CreateButton(this, "btSave", QStringLiteral("Speichern"), {416, 408, 75, 25});
  btLoad = CreateButton(this, "btLoad", QStringLiteral("Laden"), {520, 408, 75, 25});
  sgPat = platform::CreateStringGrid(this, QStringLiteral("sgPat"), {760, 56, 193, 177},
                                     StringGridSettings{2, 5, 64, 24});
  btWunder = CreateButton(this, "btWunder", QStringLiteral("Sonderheilung"), {648, 224, 73, 41});
  sgZustand = platform::CreateStringGrid(this, QStringLiteral("sgZustand"), {760, 272, 193, 225},
                                         StringGridSettings{2, 8, 64, 24});

  lbGeheilt = CreateLabel(this, "lbGeheilt", {48, 408}, QStringLiteral("Geheilt:"));
  lbgeheiltzahl = CreateLabel(this, "lbgeheiltzahl", {96, 408}, {}, QColor(0, 128, 0));
  lbTot = CreateLabel(this, "lbTot", {48, 432}, QStringLiteral("Tot:"));
  lbtotzahl = CreateLabel(this, "lbtotzahl", {96, 432}, {}, QColor(255, 0, 0));
  lbSchub = CreateLabel(this, "lbSchub", {48, 464}, QStringLiteral("Letzter Tag:"));
  lbschubzahl = CreateLabel(this, "lbschubzahl", {112, 464});

  // What a screen reader calls the controls that show no text of their own: the grids, the
  // healer box (whose text changes) and the counts, which it names with their captions.
  sgKranke->setAccessibleName(QStringLiteral("Kranke"));
  cbHeiler->setAccessibleName(QStringLiteral("Heiler"));
  sgPat->setAccessibleName(QStringLiteral("Patienten je Heiler"));
  sgZustand->setAccessibleName(QStringLiteral("Nivesen je Zustand"));
  platform::SetCaption(*lbgeheiltzahl, *lbGeheilt);
  platform::SetCaption(*lbtotzahl, *lbTot);
  platform::SetCaption(*lbschubzahl, *lbSchub);

  QWidget* const tabOrder[] = {sgKranke, cbHeiler, btZuweisen, btBehandeln, btEffect, btNextTurn,
                               btReset,  btSave,   btLoad,     sgPat,       btWunder, sgZustand};
  for (std::size_t k = 1; k < std::size(tabOrder); ++k) setTabOrder(tabOrder[k - 1], tabOrder[k]);
  sgKranke->setFocus();

  platform::ConnectClick(*btReset, *this, [this] { btResetClick(); });
  platform::ConnectClick(*btNextTurn, *this, [this] { btNextTurnClick(); });
  platform::ConnectClick(*btZuweisen, *this, [this] { btZuweisenClick(); });
  platform::ConnectClick(*btBehandeln, *this, [this] { btBehandelnClick(); });
  platform::ConnectClick(*btEffect, *this, [this] { btEffectClick(); });
  platform::ConnectClick(*btWunder, *this, [this] { btWunderClick(); });
  platform::ConnectClick(*btSave, *this, [this] { btSaveClick(); });
  platform::ConnectClick(*btLoad, *this, [this] { btLoadClick(); });

  platform::SetOuterGeometry(*this, {261, 209, 1044, 540});
}

}  // namespace pocken
