#pragma once

// Answers the real modal dialogs of a command: a command opens its dialog and returns, and
// Answer finds the open dialog, describes it (caption, text, edit field, icon, buttons) and
// handles it by the next scripted action, then the dialog that opens next, until none is
// open. A dialog beyond the script, or one its action left open, is described and closed,
// so that no test goes on with a dialog in the way.

#include <deque>
#include <functional>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace pocken::test_support {

struct SeenDialog {
  QString kind;  // "InputBox", "MessageBox" or "BusyNote"
  QString caption;
  QString text;              // the prompt or the message
  QString detail;            // busy note: what the work waits for
  QString editText;          // input box: the edit field's text when the dialog opened
  QString selectedText;      // input box: its selected part then
  int maxLength = 0;         // input box: the edit field's limit
  bool promptWraps = false;  // input box: whether the prompt may wrap
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // button texts
  QRect frame;          // where it opened
};

class DialogScript final {
 public:
  using Action = std::function<void(QWidget& dialog, SeenDialog& seen)>;

  DialogScript& Then(Action action);

  // Answers every dialog that is open now or that an answer opens, in order, each once
  // the file work before it is done.
  void Answer();

  // Every dialog that opened, in order.
  const QList<SeenDialog>& seen() const { return seen_; }
  QStringList captions() const;
  // Actions not used because fewer dialogs opened.
  int pending() const { return static_cast<int>(actions_.size()); }
  // Dialogs that opened with no action left for them, or that their action left open.
  int unexpected() const { return unexpected_; }

 private:
  std::deque<Action> actions_;
  QList<SeenDialog> seen_;
  int unexpected_ = 0;
};

// Waits while the window saves or loads a file (its busy cursor shows); false where the
// work is still going after a test's patience.
bool WaitForFileWork();

// What dialog shows, as Answer records it.
SeenDialog Describe(QWidget& dialog);

// The dialog open now, if any: the modal one that takes the input.
QWidget* OpenDialog();

// Closes dialog as Cancel would.
void Dismiss(QWidget& dialog);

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
