#include "widgets/busy_note.h"

#include <chrono>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/application.h"
#include "widgets/modal_dialog.h"

namespace pocken::widgets {
namespace {

using namespace std::chrono_literals;

// Sooner, a quick save would flash a note; later, a user would take the window for frozen.
constexpr auto kNoteDelay = 1s;
constexpr int kNoteWidth = 320;

// A note that only its work or its Cancel ends: Esc and the close button are Cancel where
// there is one, and nothing otherwise.
class Note : public ScreenCentred<QDialog> {
 public:
  Note(QWidget& owner, bool cancellable)
      : ScreenCentred<QDialog>(&owner,
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   (cancellable ? Qt::WindowCloseButtonHint : Qt::WindowType{})),
        cancellable_(cancellable) {}

  void reject() override {
    if (cancellable_) QDialog::reject();
  }

 private:
  bool cancellable_;
};

}  // namespace

BusyNote::BusyNote(QWidget& owner, QString text, std::function<void()> cancel)
    : owner_(owner), text_(std::move(text)), cancel_(std::move(cancel)) {
  QApplication::setOverrideCursor(Qt::BusyCursor);
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, &BusyNote::OpenNote);
  delay_.start(kNoteDelay);
}

BusyNote::~BusyNote() {
  if (note_) {
    note_->disconnect();
    note_->hide();
    note_->deleteLater();
  }
  QApplication::restoreOverrideCursor();
}

void BusyNote::OpenNote() {
  auto* note = new Note(owner_, static_cast<bool>(cancel_));
  note->setObjectName(QLatin1String(kBusyNoteName));
  note->setFont(owner_.font());
  note->setWindowTitle(platform::ApplicationTitle());
  note->setAccessibleName(text_);

  auto* label = new QLabel(text_, note);
  label->setObjectName(QLatin1String(kBusyNoteTextName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFixedWidth(kNoteWidth);

  auto* bar = new QProgressBar(note);
  bar->setRange(0, 0);  // no end known: the bar moves to say that the work goes on
  bar->setTextVisible(false);
  bar->setAccessibleName(text_);

  auto* layout = new QVBoxLayout(note);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(label);
  layout->addWidget(bar);
  if (cancel_) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), note);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, note, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    cancel->setFocus();
  }
  note_ = note;
  // The note is done only by Cancel: its work's end deletes it without a result.
  OpenModal(*note, [cancel = cancel_](int) { cancel(); });
}

}  // namespace pocken::widgets
