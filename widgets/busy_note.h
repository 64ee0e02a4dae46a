#pragma once

// The window's sign that it is busy with work that may take long.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QDialog;
class QWidget;

namespace pocken::widgets {

// While it lives: the busy cursor at once, and once the work has taken a second, a note with
// text and a moving bar, modal to owner, centred on the screen. Where cancel is given the
// note has "Cancel" (Esc), which runs it; otherwise nothing closes the note but the end of
// the work. Deleting it ends all of it.
class BusyNote : public QObject {
 public:
  BusyNote(QWidget& owner, QString text, std::function<void()> cancel);
  ~BusyNote() override;
  BusyNote(const BusyNote&) = delete;
  BusyNote& operator=(const BusyNote&) = delete;

  bool Cancellable() const { return static_cast<bool>(cancel_); }

 private:
  void OpenNote();

  QWidget& owner_;
  QString text_;
  std::function<void()> cancel_;
  QTimer delay_;
  QPointer<QDialog> note_;
};

// Object names of the note's parts, for whoever needs to find them.
inline constexpr const char* kBusyNoteName = "BusyNote";
inline constexpr const char* kBusyNoteTextName = "text";

}  // namespace pocken::widgets
