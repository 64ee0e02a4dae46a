#pragma once

// The window's sign that it is busy with work that may take long.

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace pocken::widgets {

// A button of the note and what it does.
struct NoteButton {
  QString text;
  std::function<void()> press;
};

class Note;

// While it lives: the busy cursor at once, and once the work has taken a second, a note with
// its text, a line on what the work waits for (detail, asked again while the note is open)
// and a moving bar, modal to owner, centred on the screen, with the buttons offered. The
// first button is also Esc's and the title bar's close; with none, nothing closes the note
// but the end of the work. Deleting it ends all of it.
class BusyNote : public QObject {
 public:
  BusyNote(QWidget& owner, QString text, std::function<QString()> detail);
  ~BusyNote() override;
  BusyNote(const BusyNote&) = delete;
  BusyNote& operator=(const BusyNote&) = delete;

  // What the note says and offers from now on, also while it is open.
  void Offer(QString text, std::vector<NoteButton> buttons);

  // Opens the note at once, if it is not open yet.
  void OpenNow();

 private:
  QWidget& owner_;
  QString text_;
  std::function<QString()> detail_;
  std::vector<NoteButton> buttons_;
  QTimer delay_;
  QPointer<Note> note_;
};

// Object names of the note's parts, for whoever needs to find them.
inline constexpr const char* kBusyNoteName = "BusyNote";
inline constexpr const char* kBusyNoteTextName = "text";
inline constexpr const char* kBusyNoteDetailName = "detail";

}  // namespace pocken::widgets
