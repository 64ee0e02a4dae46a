#include "window/file_work.h"

#include <array>
#include <chrono>
#include <utility>

#include <QString>

#include "platform/background_work.h"
#include "savefile/save_file.h"

namespace pocken {
namespace {

using namespace std::chrono_literals;

// Long enough that a slow but answering system finishes first; short enough that a user
// at the table does not take the window for frozen.
constexpr auto kWalkAwayOffer = 3s;

QString Title(FileWork::Kind kind) {
  return QString::fromLatin1(kSaveFileName.data(), static_cast<qsizetype>(kSaveFileName.size())) +
         (kind == FileWork::Kind::kLoad ? QStringLiteral(" wird geladen …")
                                        : QStringLiteral(" wird gespeichert …"));
}

// What the note says the work waits for, by the call the system has not answered yet.
QString Waiting(FileCall call) {
  static const std::array<QString, 6> kTexts{
      QStringLiteral("Wartet, bis ein früheres Speichern oder Laden endet."),
      QStringLiteral("Wartet darauf, dass das System die Datei öffnet."),
      QStringLiteral("Wartet darauf, dass ein anderes Programm die Datei freigibt."),
      QStringLiteral("Wartet darauf, dass das System die Datei liest."),
      QStringLiteral("Wartet darauf, dass das System die Datei schreibt."),
      QStringLiteral("Wartet darauf, dass das System die Daten auf den Datenträger bringt."),
  };
  return kTexts.at(static_cast<std::size_t>(call));
}

}  // namespace

FileWork::FileWork(QWidget& window, Kind kind, Done done, Left left)
    : kind_(kind),
      done_(std::move(done)),
      left_(std::move(left)),
      note_(window, Title(kind), [progress = progress_] { return Waiting(progress->Call()); }) {
  walkAwayOffer_.setSingleShot(true);
  connect(&walkAwayOffer_, &QTimer::timeout, this, &FileWork::OfferWaysOut);
  if (kind == Kind::kSave) walkAwayOffer_.start(kWalkAwayOffer);
  OfferWaysOut();
}

void FileWork::Start(Work work) {
  // This object receives the outcome: once the user walked away from it, nobody does.
  platform::RunInBackground(
      *this, [progress = progress_, work = std::move(work)] { work(*progress); },
      [this](std::exception_ptr failure) {
        // Off this object, which done may delete.
        const bool closing = closing_;
        const Done done = std::move(done_);
        done(failure, closing);
      });
}

bool FileWork::MayClose() {
  if (kind_ == Kind::kLoad) return true;
  closing_ = asking_ = true;
  OfferWaysOut();
  note_.OpenNow();
  return false;
}

// The buttons of the note: a load's Cancel; for a save, once the window is to close, a
// choice, and after a few seconds a way to stop waiting.
void FileWork::OfferWaysOut() {
  using widgets::NoteButton;
  if (kind_ == Kind::kLoad) {
    return note_.Offer(Title(kind_), {{QStringLiteral("Cancel"), [this] { Leave(); }}});
  }
  if (asking_) {
    return note_.Offer(
        QStringLiteral("Das Spiel wird noch gespeichert. Warten und danach schließen, oder "
                       "ohne Speichern schließen?"),
        {{QStringLiteral("Warten"),
          [this] {
            asking_ = false;
            OfferWaysOut();
          }},
         {QStringLiteral("Ohne Speichern schließen"), [this] { Leave(); }}});
  }
  std::vector<NoteButton> buttons;
  if (!walkAwayOffer_.isActive())
    buttons.push_back({QStringLiteral("Nicht mehr warten"), [this] { Leave(); }});
  note_.Offer(Title(kind_), std::move(buttons));
}

void FileWork::Leave() {
  const bool untouched = progress_->WalkAway();
  const bool closing = closing_;
  const Left left = std::move(left_);  // off this object, which left may delete
  left(untouched, closing);
}

}  // namespace pocken
