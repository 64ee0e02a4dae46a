#pragma once

// A save or a load of the save file under way: its work away from the window's thread, the
// note that shows it, and the user's ways out of it.

#include <exception>
#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

#include "savefile/file_progress.h"
#include "widgets/busy_note.h"

class QWidget;

namespace pocken {

class FileWork final : public QObject {
 public:
  enum class Kind { kSave, kLoad };
  using Work = std::function<void(FileProgress& progress)>;
  // The work ended, with what it raised; closing: the user wants the window closed.
  using Done = std::function<void(const std::exception_ptr& failure, bool closing)>;
  // The user walked away: untouched says whether the file is as it was and stays so.
  using Left = std::function<void(bool untouched, bool closing)>;

  // Whichever comes first runs: done when the work ends, or left when the user walks away
  // from it (a load's Cancel at once, a save's offer after a few seconds); the work's end
  // then tells nobody. Either may delete this.
  FileWork(QWidget& window, Kind kind, Done done, Left left);

  // Starts the work. In the browser it runs at once, and done with it, before this returns:
  // the caller keeps this object before it starts it.
  void Start(Work work);

  // The window is to close. A load may be dropped: true. A save asks whether to wait, after
  // which done has closing set, or to close without saving, which runs left: false.
  bool MayClose();

 private:
  void OfferWaysOut();
  void Leave();

  Kind kind_;
  bool closing_ = false;  // the window closes once the save is done
  bool asking_ = false;   // the note asks whether to wait or to close without saving
  std::shared_ptr<FileProgress> progress_ = std::make_shared<FileProgress>();
  Done done_;
  Left left_;
  widgets::BusyNote note_;
  QTimer walkAwayOffer_;
};

}  // namespace pocken
