#pragma once

// Drives the real modal dialogs of a command while the command waits in them: each dialog
// that opens is described (caption, text, edit field, icon, buttons) and handled by the
// next scripted action; a dialog beyond the script is described and closed, so a test
// never hangs on it.
// Of several scripts alive at once only the one created last handles dialogs.

#include <deque>
#include <functional>

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLineEdit;
class QWidget;

namespace pocken::test_support {

struct SeenDialog {
  QString kind;  // "InputBox" or "MessageBox"
  QString caption;
  QString text;              // the prompt or the message
  QString editText;          // input box: the edit field's text when the dialog opened
  QString selectedText;      // input box: its selected part then
  int maxLength = 0;         // input box: the edit field's limit
  bool promptWraps = false;  // input box: whether the prompt may wrap
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // button texts
  QRect frame;          // where it opened
};

class DialogScript final : public QObject {
 public:
  using Action = std::function<void(QWidget& dialog, SeenDialog& seen)>;

  DialogScript();
  ~DialogScript() override;

  DialogScript& Then(Action action);

  // Every dialog that opened, in order.
  const QList<SeenDialog>& seen() const { return seen_; }
  QStringList captions() const;
  // Actions not used because fewer dialogs opened.
  int pending() const { return static_cast<int>(actions_.size()); }
  // Dialogs that opened with no action left for them, or that their action left open.
  int unexpected() const { return unexpected_; }

 private:
  void Poll();

  static QList<DialogScript*>& Alive();

  QTimer timer_;
  std::deque<Action> actions_;
  QPointer<QWidget> handled_;
  QList<SeenDialog> seen_;
  int unexpected_ = 0;
  int waitedForClose_ = 0;
  static constexpr int kMaxPollsToClose = 400;  // two seconds
};

// Types text into widget key by key, as a keyboard would; unlike QTest::keyClicks also
// characters beyond ASCII.
void TypeText(QWidget* widget, const QString& text);

// Actions.
QLineEdit* EditOf(QWidget& dialog);
// Types text into the input box's edit field (the selected default is replaced).
DialogScript::Action Type(const QString& text);
// Types text, then presses key on the dialog's focused control.
DialogScript::Action TypeThenPress(const QString& text, Qt::Key key);
DialogScript::Action Press(Qt::Key key);
DialogScript::Action ClickButton(const QString& caption);
DialogScript::Action CloseByWindow();
// Runs another action first and then step.
DialogScript::Action Before(std::function<void(QWidget&)> step, DialogScript::Action action);

// An action from a short spelling, for test tables: "enter", "esc", "close", "cancel"
// (clicks Cancel), "ok" (clicks OK), "clear" (deletes the selected default, presses Enter),
// "type:TEXT" (types TEXT over the selected default and presses Enter).
DialogScript::Action Parse(const QString& spelling);

}  // namespace pocken::test_support
