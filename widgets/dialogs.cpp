#include "widgets/dialogs.h"

#include <utility>

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/keyboard_focus.h"
#include "text/full_stop.h"
#include "widgets/command_guard.h"

namespace pocken::widgets {
namespace {

constexpr int kPromptWidth = 320;

// A dialog that places itself in the middle of the screen once it knows its final size,
// which message boxes settle only while being shown.
template <class Dialog>
class ScreenCentred : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  void showEvent(QShowEvent* event) override {
    Dialog::showEvent(event);
    if (!event->spontaneous()) CentreOnScreen(*this);
  }
};

// Opens dialog modal to owner. When it is done (accepted, rejected or closed, all of
// which end in QDialog::done), then runs with its result as a step of the command, and
// the dialog goes.
void OpenThen(QWidget& owner, QDialog& dialog, std::function<void(int result)> then) {
  QObject::connect(&dialog, &QDialog::finished, &owner,
                   [&owner, &dialog, then = std::move(then)](int result) {
                     dialog.deleteLater();
                     RunCommand(owner, [&] { then(result); });
                   });
  platform::KeepingFocus(dialog, [&dialog] { dialog.open(); });
}

void OpenMessageBox(QWidget& owner, QMessageBox::Icon icon, const QString& text, Closed closed) {
  auto* box = new ScreenCentred<QMessageBox>(icon, platform::ApplicationTitle(), text,
                                             QMessageBox::Ok, &owner);
  box->setFont(owner.font());  // a window takes no font from its parent by itself
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  box->button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as the platform's boxes have
  OpenThen(owner, *box, [closed = std::move(closed)](int) {
    if (closed) closed();
  });
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = window.frameGeometry().size();
  window.move(area.x() + (area.width() - outer.width()) / 2,
              area.y() + (area.height() - outer.height()) / 2);
}

void InputBox(QWidget& owner, const QString& caption, const QString& prompt,
              const QString& defaultText, TextAnswer answer) {
  auto* dialog =
      new ScreenCentred<QDialog>(&owner, Qt::Dialog | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog->setObjectName(QLatin1String(kInputBoxName));
  dialog->setFont(owner.font());  // as a message box does, and before the prompt is measured
  dialog->setWindowTitle(caption);

  auto* label = new QLabel(prompt, dialog);
  label->setObjectName(QLatin1String(kInputBoxPromptName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->ensurePolished();
  label->setFixedSize(kPromptWidth, label->heightForWidth(kPromptWidth));

  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(QLatin1String(kInputBoxEditName));
  edit->setMaxLength(kInputBoxMaxLength);
  edit->setText(defaultText);
  edit->selectAll();

  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addLayout(buttons);

  edit->setFocus();
  OpenThen(owner, *dialog, [edit, defaultText, answer = std::move(answer)](int result) {
    answer(result == QDialog::Accepted ? edit->text() : defaultText);
  });
}

void ShowMessage(QWidget& owner, const QString& text, Closed closed) {
  OpenMessageBox(owner, QMessageBox::NoIcon, text, std::move(closed));
}

void ShowException(QWidget& owner, const std::exception& error) {
  OpenMessageBox(owner, QMessageBox::Critical,
                 QString::fromUtf8(text::AppendFullStop(error.what())), {});
}

}  // namespace pocken::widgets
