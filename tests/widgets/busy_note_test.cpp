// The busy note alone, with a timer that stands for slow work: when it opens, what it says,
// what its buttons and Esc do, and that the end of the work takes all of it away.

#include <memory>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/dialog_script.h"
#include "widgets/busy_note.h"

using pocken::test_support::Describe;
using pocken::test_support::OpenDialog;
using pocken::widgets::BusyNote;
using pocken::widgets::NoteButton;

class BusyNoteTest : public QObject {
  Q_OBJECT

 private:
  QWidget owner_;
  QString detail_;
  std::unique_ptr<BusyNote> note_;
  int pressed_ = 0;

  void Start(std::vector<NoteButton> buttons = {}) {
    note_ =
        std::make_unique<BusyNote>(owner_, QStringLiteral("Arbeit …"), [this] { return detail_; });
    note_->Offer(QStringLiteral("Arbeit …"), std::move(buttons));
  }

  // Work that ends after ms: the note goes with it.
  void EndAfter(int ms) {
    QTimer::singleShot(ms, this, [this] { note_.reset(); });
  }

  NoteButton Counting(const char* text) {
    return {QString::fromUtf8(text), [this] { ++pressed_; }};
  }

 private slots:
  void initTestCase() {
    owner_.resize(400, 300);
    owner_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner_));
  }

  void init() {
    detail_ = QStringLiteral("Wartet.");
    pressed_ = 0;
  }

  void cleanup() {
    note_.reset();
    QTRY_VERIFY(OpenDialog() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void workThatEndsWithinASecondShowsOnlyTheBusyCursor() {
    Start();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EndAfter(300);
    QTRY_VERIFY(note_ == nullptr);
    QVERIFY(OpenDialog() == nullptr);
  }

  void longerWorkOpensTheNoteWithWhatItWaitsFor() {
    Start();
    EndAfter(4000);
    QVERIFY(OpenDialog() == nullptr);
    QTRY_VERIFY(OpenDialog() != nullptr);
    QCOMPARE(Describe(*OpenDialog()).kind, QStringLiteral("BusyNote"));
    QCOMPARE(Describe(*OpenDialog()).text, QStringLiteral("Arbeit …"));
    QCOMPARE(Describe(*OpenDialog()).detail, QStringLiteral("Wartet."));
    detail_ = QStringLiteral("Wartet länger.");
    QTRY_COMPARE(Describe(*OpenDialog()).detail, QStringLiteral("Wartet länger."));
    QCOMPARE(OpenDialog()->accessibleDescription(), QStringLiteral("Wartet länger."));
    QTRY_VERIFY(note_ == nullptr);
    QTRY_VERIFY(OpenDialog() == nullptr);
  }

  void withoutButtonsNothingButTheWorkClosesIt() {
    Start();
    note_->OpenNow();
    QWidget* note = OpenDialog();
    QVERIFY(note != nullptr);
    QCOMPARE(Describe(*note).buttons, QStringList{});
    QTest::keyClick(note, Qt::Key_Escape);
    note->close();
    QCOMPARE(OpenDialog(), note);
    QVERIFY(note->isVisible());
  }

  void escAndTheCloseRunTheFirstButton_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Esc") << true;
    QTest::newRow("close") << false;
  }

  void escAndTheCloseRunTheFirstButton() {
    QFETCH(bool, byEscape);
    Start({Counting("Eins"), {QStringLiteral("Zwei"), [this] { pressed_ += 10; }}});
    note_->OpenNow();
    QWidget* note = OpenDialog();
    QCOMPARE(Describe(*note).buttons, (QStringList{"Eins", "Zwei"}));
    QCOMPARE(note->focusWidget(), note->findChild<QPushButton*>());
    if (byEscape) QTest::keyClick(note, Qt::Key_Escape);
    if (!byEscape) note->close();
    QCOMPARE(pressed_, 1);
  }

  void buttonsOfferedWhileOpenReplaceTheOldOnes() {
    Start({Counting("Eins")});
    note_->OpenNow();
    QWidget* note = OpenDialog();
    // Offered from the button's own press, as a note that changes its question does.
    note_->Offer(QStringLiteral("Frage?"),
                 {{QStringLiteral("Alt"),
                   [this] { note_->Offer(QStringLiteral("Neu"), {Counting("Drei")}); }}});
    QTRY_COMPARE(Describe(*note).buttons, QStringList{"Alt"});
    QCOMPARE(Describe(*note).text, QStringLiteral("Frage?"));
    QTest::mouseClick(note->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_COMPARE(Describe(*note).buttons, QStringList{"Drei"});
    QCOMPARE(Describe(*note).text, QStringLiteral("Neu"));
    QTest::keyClick(note, Qt::Key_Escape);
    QCOMPARE(pressed_, 1);
  }

  // A button that ends the work, as Cancel does, takes the note and the cursor with it.
  void aButtonThatEndsTheWorkTakesTheNoteAway() {
    Start({{QStringLiteral("Cancel"), [this] { note_.reset(); }}});
    note_->OpenNow();
    QTest::mouseClick(OpenDialog()->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(note_ == nullptr);
    QTRY_VERIFY(OpenDialog() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }
};

QTEST_MAIN(BusyNoteTest)
#include "busy_note_test.moc"
