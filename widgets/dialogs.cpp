#include "widgets/dialogs.h"

#include <utility>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/command_guard.h"
#include "widgets/modal_dialog.h"

namespace pocken::widgets {
namespace {

constexpr int kPromptWidth = 320;

// Opens dialog modal to owner; then runs with its result as a step of the command.
void OpenThen(QWidget& owner, QDialog& dialog, std::function<void(int result)> then) {
  OpenModal(dialog, [&owner, then = std::move(then)](int result) {
    RunCommand(owner, [&] { then(result); });
  });
}

}  // namespace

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
  OpenThen(owner, MakeMessageBox(owner, QMessageBox::NoIcon, text),
           [closed = std::move(closed)](int) {
             if (closed) closed();
           });
}

}  // namespace pocken::widgets
