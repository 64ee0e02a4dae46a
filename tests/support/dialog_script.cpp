#include "tests/support/dialog_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "widgets/busy_note.h"
#include "widgets/dialogs.h"

namespace pocken::test_support {

SeenDialog Describe(QWidget& dialog) {
  SeenDialog seen;
  seen.caption = dialog.windowTitle();
  seen.frame = dialog.frameGeometry();
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) seen.buttons << button->text();
  }
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    seen.kind = QStringLiteral("MessageBox");
    seen.text = box->text();
    seen.icon = box->icon();
  } else if (dialog.objectName() == QLatin1String(widgets::kInputBoxName)) {
    seen.kind = QStringLiteral("InputBox");
    if (auto* prompt = dialog.findChild<QLabel*>(QLatin1String(widgets::kInputBoxPromptName))) {
      seen.text = prompt->text();
      seen.promptWraps = prompt->wordWrap();
    }
    if (QLineEdit* edit = EditOf(dialog)) {
      seen.editText = edit->text();
      seen.selectedText = edit->selectedText();
      seen.maxLength = edit->maxLength();
    }
  } else if (dialog.objectName() == QLatin1String(widgets::kBusyNoteName)) {
    seen.kind = QStringLiteral("BusyNote");
    if (auto* text = dialog.findChild<QLabel*>(QLatin1String(widgets::kBusyNoteTextName))) {
      seen.text = text->text();
    }
    if (auto* detail = dialog.findChild<QLabel*>(QLatin1String(widgets::kBusyNoteDetailName))) {
      seen.detail = detail->text();
    }
  } else {
    seen.kind = QString::fromLatin1(dialog.metaObject()->className());
  }
  return seen;
}

namespace {

QWidget& KeyTarget(QWidget& dialog) {
  if (QWidget* focused = dialog.focusWidget()) return *focused;
  return dialog;
}

}  // namespace

DialogScript& DialogScript::Then(Action action) {
  actions_.push_back(std::move(action));
  return *this;
}

QStringList DialogScript::captions() const {
  QStringList result;
  for (const SeenDialog& dialog : seen_) result << dialog.caption;
  return result;
}

bool WaitForFileWork() {
  constexpr int kPatience = 20000;
  return QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, kPatience);
}

void DialogScript::Answer() {
  // Each answer runs the command on at once, so the dialog it opens next is already open.
  constexpr int kMostDialogsOfOneCommand = 16;
  for (int k = 0; k < kMostDialogsOfOneCommand; ++k) {
    WaitForFileWork();
    const QPointer<QWidget> dialog = OpenDialog();
    if (!dialog) return;
    seen_.append(Describe(*dialog));
    if (actions_.empty()) {
      ++unexpected_;
      Dismiss(*dialog);
      continue;
    }
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action(*dialog, seen_.last());
    if (dialog && dialog->isVisible()) {
      ++unexpected_;  // an action that left its dialog open, such as a failed check
      Dismiss(*dialog);
    }
  }
}

QWidget* OpenDialog() {
  QWidget* dialog = QApplication::activeModalWidget();
  return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

void Dismiss(QWidget& dialog) {
  if (auto* asDialog = qobject_cast<QDialog*>(&dialog)) {
    asDialog->reject();
  } else {
    dialog.close();
  }
}

void TypeText(QWidget* widget, const QString& text) {
  for (const char32_t character : text.toUcs4()) {
    if (character >= 0x20 && character < 0x7F) {
      QTest::keyClick(widget, static_cast<char>(character));
    } else {
      const QString typed = QString::fromUcs4(&character, 1);
      QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, typed, Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, typed, Qt::NoModifier);
    }
  }
}

QLineEdit* EditOf(QWidget& dialog) {
  return dialog.findChild<QLineEdit*>(QLatin1String(widgets::kInputBoxEditName));
}

DialogScript::Action Type(const QString& text) {
  return [text](QWidget& dialog, SeenDialog&) {
    if (QLineEdit* edit = EditOf(dialog)) TypeText(edit, text);
  };
}

DialogScript::Action Press(Qt::Key key) {
  return [key](QWidget& dialog, SeenDialog&) { QTest::keyClick(&KeyTarget(dialog), key); };
}

DialogScript::Action TypeThenPress(const QString& text, Qt::Key key) {
  return [text, key](QWidget& dialog, SeenDialog& seen) {
    Type(text)(dialog, seen);
    Press(key)(dialog, seen);
  };
}

DialogScript::Action ClickButton(const QString& caption) {
  return [caption](QWidget& dialog, SeenDialog&) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      if (button->text() == caption) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    QFAIL(qPrintable(QStringLiteral("no button \"%1\" in the dialog").arg(caption)));
  };
}

DialogScript::Action CloseByWindow() {
  return [](QWidget& dialog, SeenDialog&) { dialog.close(); };
}

DialogScript::Action Before(std::function<void(QWidget&)> step, DialogScript::Action action) {
  return [step = std::move(step), action = std::move(action)](QWidget& dialog, SeenDialog& seen) {
    step(dialog);
    action(dialog, seen);
  };
}

DialogScript::Action Parse(const QString& spelling) {
  if (spelling == QLatin1String("enter")) return Press(Qt::Key_Return);
  if (spelling == QLatin1String("esc")) return Press(Qt::Key_Escape);
  if (spelling == QLatin1String("close")) return CloseByWindow();
  if (spelling == QLatin1String("cancel")) return ClickButton(QStringLiteral("Cancel"));
  if (spelling == QLatin1String("ok")) return ClickButton(QStringLiteral("OK"));
  if (spelling == QLatin1String("clear")) {
    return [](QWidget& dialog, SeenDialog& seen) {
      Press(Qt::Key_Backspace)(dialog, seen);
      Press(Qt::Key_Return)(dialog, seen);
    };
  }
  if (spelling.startsWith(QLatin1String("type:"))) {
    return TypeThenPress(spelling.mid(5), Qt::Key_Return);
  }
  qFatal("unknown dialog action %s", qPrintable(spelling));
}

}  // namespace pocken::test_support
