// The combo box on its own, set up as the form's healer box and typed into as a user types:
// a click into it, then real keys.

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include "tests/support/grid_gestures.h"
#include "widgets/combo_box.h"

using pocken::widgets::ComboText;
using pocken::widgets::SetEntryHeight;
using pocken::widgets::SetUpAutoComplete;

class ComboBoxTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  QComboBox* box_ = nullptr;
  QLineEdit* other_ = nullptr;  // somewhere else to click

  // Clicks into the box, as a user does, and selects its text so that typing replaces it.
  // (The box completes only while it has the focus.)
  void FocusBox() {
    QTest::mouseClick(box_->lineEdit(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box_));
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
  }

  void Type(const QString& text) {
    FocusBox();
    QTest::keyClicks(box_, text);
  }

  // Notches of the wheel over the box's text.
  void Wheel(int notches) { pocken::test_support::TurnWheel(box_->lineEdit(), notches); }

  // Gives the box a text as a user does, by the steps of how in order: "pick:N" takes entry
  // N from the list, "start" leaves the box as it is, anything else is typed (and completed).
  void Enter(const QString& how) {
    for (const QString& step : how.split(QLatin1Char(' '))) {
      if (step.startsWith(QLatin1String("pick:"))) {
        FocusBox();
        box_->showPopup();
        QTRY_VERIFY(box_->view()->isVisible());
        const QModelIndex entry = box_->model()->index(step.mid(5).toInt(), 0);
        QTest::mouseClick(box_->view()->viewport(), Qt::LeftButton, {},
                          box_->view()->visualRect(entry).center());
        QTRY_VERIFY(!box_->view()->isVisible());
      } else if (step != QLatin1String("start")) {
        Type(step);
      }
    }
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    box_ = new pocken::widgets::ComboBox(window_.get());
    box_->setGeometry(544, 48, 177, 21);
    box_->addItems({QString(), QStringLiteral("Tamberic"), QStringLiteral("Elvane"),
                    QStringLiteral("Quintorin")});
    SetEntryHeight(*box_, 13);
    SetUpAutoComplete(*box_);
    box_->setCurrentIndex(-1);
    box_->setEditText(QStringLiteral("Heiler"));
    other_ = new QLineEdit(window_.get());
    other_->setGeometry(48, 48, 177, 21);
    window_->resize(800, 200);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() { window_.reset(); }

  void theBoxIsEditableAndCompletesIgnoringCase() {
    QVERIFY(box_->isEditable());
    QCOMPARE(box_->insertPolicy(), QComboBox::NoInsert);
    QVERIFY(box_->completer() != nullptr);
    QCOMPARE(box_->completer()->completionMode(), QCompleter::InlineCompletion);
    QCOMPARE(box_->completer()->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(box_->completer()->modelSorting(), QCompleter::UnsortedModel);
    QCOMPARE(ComboText(*box_), QStringLiteral("Heiler"));
  }

  void entriesHaveTheGivenHeight() {
    for (int k = 0; k < box_->count(); ++k) QCOMPARE(box_->view()->sizeHintForRow(k), 13);
  }

  void theTextIsTypedOrPicked() {
    Type(QStringLiteral("Borbarad"));
    QCOMPARE(ComboText(*box_), QStringLiteral("Borbarad"));
    box_->setCurrentIndex(2);
    QCOMPARE(ComboText(*box_), QStringLiteral("Elvane"));
  }

  void typingCompletesInline_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("t") << "t"
                       << "tamberic"
                       << "amberic";
    QTest::newRow("T") << "T"
                       << "Tamberic"
                       << "amberic";
    QTest::newRow("TA keeps the typed case") << "TA"
                                             << "TAmberic"
                                             << "mberic";
    QTest::newRow("tAm") << "tAm"
                         << "tAmberic"
                         << "beric";
    QTest::newRow("e") << "e"
                       << "elvane"
                       << "lvane";
    QTest::newRow("ELV") << "ELV"
                         << "ELVane"
                         << "ane";
    QTest::newRow("q") << "q"
                       << "quintorin"
                       << "uintorin";
    QTest::newRow("whole entry") << "Elvane"
                                 << "Elvane"
                                 << "";
    QTest::newRow("no entry begins so") << "Bo"
                                        << "Bo"
                                        << "";
    QTest::newRow("typing on past the entry") << "tamberico"
                                              << "tamberico"
                                              << "";
    QTest::newRow("typing over the completion") << "tx"
                                                << "tx"
                                                << "";
    QTest::newRow("a later letter is not a beginning") << "a"
                                                       << "a"
                                                       << "";
  }

  void typingCompletesInline() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    Type(typed);
    QCOMPARE(box_->lineEdit()->text(), text);
    QCOMPARE(box_->lineEdit()->selectedText(), selected);
    QCOMPARE(ComboText(*box_), text);
  }

  void theTypedCaseSurvivesAcceptingAndLeaving_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter accepts the completion as shown") << "enter";
    QTest::newRow("Tab leaves the box") << "tab";
    QTest::newRow("clicking elsewhere leaves the box") << "click";
  }

  void theTypedCaseSurvivesAcceptingAndLeaving() {
    QFETCH(QString, how);
    Type(QStringLiteral("eL"));
    QCOMPARE(ComboText(*box_), QStringLiteral("eLvane"));
    if (how == QLatin1String("enter")) {
      QTest::keyClick(box_, Qt::Key_Return);
      QCOMPARE(box_->lineEdit()->selectedText(), QString());
      QTest::keyClicks(box_, QStringLiteral("x"));  // typing on appends now
      QCOMPARE(ComboText(*box_), QStringLiteral("eLvanex"));
      return;
    }
    if (how == QLatin1String("tab")) QTest::keyClick(box_, Qt::Key_Tab);
    if (how == QLatin1String("click")) QTest::mouseClick(other_, Qt::LeftButton);
    QTRY_VERIFY(!box_->hasFocus());
    QCOMPARE(ComboText(*box_), QStringLiteral("eLvane"));
  }

  // "start" leaves the box as the form creates it; then the focus goes elsewhere.
  void theWheelOverTheUnfocusedBoxChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed, a notch down") << "Tamberic" << -1 << "Tamberic";
    QTest::newRow("picked, a notch up") << "pick:1" << 1 << "Tamberic";
    QTest::newRow("at the start, a notch down") << "start" << -1 << "Heiler";
    QTest::newRow("at the start, three notches up") << "start" << 3 << "Heiler";
  }

  void theWheelOverTheUnfocusedBoxChangesNothing() {
    QFETCH(QString, how);
    QFETCH(int, notches);
    QFETCH(QString, text);
    Enter(how);
    QTest::mouseClick(other_, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other_));
    Wheel(notches);
    QCOMPARE(ComboText(*box_), text);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other_));
  }

  // The box steps from the entry that equals its text, ignoring case; from none when no entry
  // does, so that Down gives the first entry and Up nothing.
  void steppingStartsFromTheEntryThatTheTextShows_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("Down from a typed entry") << "Elvane"
                                             << "down"
                                             << "Quintorin";
    QTest::newRow("Down from it typed in another case") << "eLVANE"
                                                        << "down"
                                                        << "Quintorin";
    QTest::newRow("Up from a typed entry") << "Elvane"
                                           << "up"
                                           << "Tamberic";
    QTest::newRow("Down from a completion") << "Ta"
                                            << "down"
                                            << "Elvane";
    QTest::newRow("Down from the last entry stays") << "Qu"
                                                    << "down"
                                                    << "Quintorin";
    QTest::newRow("Down from no entry gives the first") << "Xy"
                                                        << "down"
                                                        << "";
    QTest::newRow("Up from no entry stays") << "Xy"
                                            << "up"
                                            << "Xy";
    QTest::newRow("Down from the start gives the first") << "start"
                                                         << "down"
                                                         << "";
    QTest::newRow("Up from the blank entry stays") << "pick:0"
                                                   << "up"
                                                   << "";
    QTest::newRow("Down after a pick and typing") << "pick:3 Xy"
                                                  << "down"
                                                  << "";
    QTest::newRow("the wheel down from a typed entry") << "Elvane"
                                                       << "wheel-down"
                                                       << "Quintorin";
    QTest::newRow("the wheel up from a typed entry") << "Quintorin"
                                                     << "wheel-up"
                                                     << "Elvane";
  }

  void steppingStartsFromTheEntryThatTheTextShows() {
    QFETCH(QString, how);
    QFETCH(QString, step);
    QFETCH(QString, text);
    Enter(how);
    FocusBox();
    if (step == QLatin1String("down")) QTest::keyClick(box_, Qt::Key_Down);
    if (step == QLatin1String("up")) QTest::keyClick(box_, Qt::Key_Up);
    if (step == QLatin1String("wheel-down")) Wheel(-1);
    if (step == QLatin1String("wheel-up")) Wheel(1);
    QCOMPARE(ComboText(*box_), text);
  }

  void theOpenedListHighlightsTheEntryThatTheTextShows_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("highlighted");  // -1: none
    QTest::newRow("an entry") << "Elvane" << 2;
    QTest::newRow("an entry in another case") << "quintorin" << 3;
    QTest::newRow("no entry after picking one") << "Xy" << -1;
  }

  void theOpenedListHighlightsTheEntryThatTheTextShows() {
    QFETCH(QString, typed);
    QFETCH(int, highlighted);
    Enter(QStringLiteral("pick:1"));
    Type(typed);
    QTest::keyClick(box_, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box_->view()->isVisible());
    QCOMPARE(box_->view()->currentIndex().row(), highlighted);
    QCOMPARE(ComboText(*box_), typed);
    QTest::keyClick(box_->view(), Qt::Key_Return);
    QTRY_VERIFY(!box_->view()->isVisible());
    QCOMPARE(ComboText(*box_), highlighted < 0 ? typed : box_->itemText(highlighted));
  }

  void typedTextIsNeverAddedToTheList() {
    Type(QStringLiteral("Borbarad"));
    QTest::keyClick(box_, Qt::Key_Return);
    Type(QStringLiteral("Tamberic"));
    QTest::keyClick(box_, Qt::Key_Return);
    QStringList entries;
    for (int k = 0; k < box_->count(); ++k) entries << box_->itemText(k);
    QCOMPARE(entries, (QStringList{QString(), "Tamberic", "Elvane", "Quintorin"}));
    QCOMPARE(ComboText(*box_), QStringLiteral("Tamberic"));
  }
};

QTEST_MAIN(ComboBoxTest)
#include "combo_box_test.moc"
