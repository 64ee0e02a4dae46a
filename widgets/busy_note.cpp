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

using namespace std::chrono_literals;

namespace {

// Sooner, a quick save would flash a note; later, a user would take the window for frozen.
constexpr auto kNoteDelay = 1s;
// How often the note asks what the work waits for.
constexpr auto kDetailPoll = 200ms;
constexpr int kNoteWidth = 320;

QLabel& AddLine(QWidget& note, QVBoxLayout& layout, const char* name) {
  auto* label = new QLabel(&note);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFixedWidth(kNoteWidth);
  layout.addWidget(label);
  return *label;
}

}  // namespace

// The note itself: only its buttons or the end of its work close it.
class Note : public ScreenCentred<QDialog> {
 public:
  Note(QWidget& owner, std::function<QString()> detail)
      : ScreenCentred<QDialog>(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint),
        layout_(*new QVBoxLayout(this)),
        text_(AddLine(*this, layout_, kBusyNoteTextName)),
        detail_(AddLine(*this, layout_, kBusyNoteDetailName)),
        bar_(*new QProgressBar(this)),
        buttons_(*new QHBoxLayout),
        ask_(std::move(detail)) {
    setObjectName(QLatin1String(kBusyNoteName));
    setFont(owner.font());
    setWindowTitle(platform::ApplicationTitle());
    layout_.setSizeConstraint(QLayout::SetFixedSize);
    bar_.setRange(0, 0);  // no end known: the bar moves to say that the work goes on
    bar_.setTextVisible(false);
    layout_.addWidget(&bar_);
    layout_.addLayout(&buttons_);
    connect(&poll_, &QTimer::timeout, this, &Note::AskDetail);
    poll_.start(kDetailPoll);
    AskDetail();
  }

  void Show(const QString& text, const std::vector<NoteButton>& buttons) {
    text_.setText(text);
    setAccessibleName(text);
    bar_.setAccessibleName(text);
    escape_ = buttons.empty() ? nullptr : buttons.front().press;
    // Deleted later: the button pressed may be among them.
    while (QLayoutItem* item = buttons_.takeAt(0)) {
      if (QWidget* old = item->widget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
      }
      delete item;
    }
    buttons_.addStretch();
    for (const NoteButton& button : buttons) {
      auto* pushButton = new QPushButton(button.text, this);
      connect(pushButton, &QPushButton::clicked, this, button.press);
      buttons_.addWidget(pushButton);
      if (buttons_.count() == 2) {
        pushButton->setDefault(true);
        pushButton->setFocus();
      }
    }
    buttons_.addStretch();
  }

  void reject() override {
    if (escape_) escape_();
  }

 private:
  void AskDetail() {
    const QString detail = ask_();
    if (detail == detail_.text()) return;
    detail_.setText(detail);
    setAccessibleDescription(detail);
  }

  QVBoxLayout& layout_;
  QLabel& text_;
  QLabel& detail_;
  QProgressBar& bar_;
  QHBoxLayout& buttons_;
  std::function<QString()> ask_;
  std::function<void()> escape_;
  QTimer poll_;
};

BusyNote::BusyNote(QWidget& owner, QString text, std::function<QString()> detail)
    : owner_(owner), text_(std::move(text)), detail_(std::move(detail)) {
  QApplication::setOverrideCursor(Qt::BusyCursor);
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, &BusyNote::OpenNow);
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

void BusyNote::Offer(QString text, std::vector<NoteButton> buttons) {
  text_ = std::move(text);
  buttons_ = std::move(buttons);
  if (note_) note_->Show(text_, buttons_);
}

void BusyNote::OpenNow() {
  delay_.stop();
  if (note_) return;
  note_ = new Note(owner_, detail_);
  note_->Show(text_, buttons_);
  // Its buttons end the note, or the end of its work deletes it, without a result.
  OpenModal(*note_, [](int) {});
}

}  // namespace pocken::widgets
