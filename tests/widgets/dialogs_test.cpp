// The Qt half of the platform layer, driven through its real dialogs: the input dialog,
// the message dialog, the default error report with its full stop, and the one place that
// catches a command's failure.

#include <cerrno>
#include <clocale>
#include <cstring>
#include <stdexcept>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "platform/application.h"
#include "platform/form_look.h"
#include "tests/support/dialog_script.h"
#include "tests/support/full_stop_cases.h"
#include "text/integer_text.h"
#include "widgets/command_guard.h"
#include "widgets/dialogs.h"
#include "widgets/error_report.h"

using namespace pocken::platform;
using namespace pocken::widgets;
using pocken::test_support::DialogScript;
using pocken::test_support::SeenDialog;

namespace {

const QString kTitle = QStringLiteral("Tharnel-Pocken-Simulator");

QPoint Centre(const QRect& rect) {
  return rect.topLeft() + QPoint(rect.width() / 2, rect.height() / 2);
}

const QString kNoAnswer = QStringLiteral("(no answer)");

// What the input box answers once script has answered it.
QString Ask(QWidget& owner, DialogScript& script, const QString& caption, const QString& prompt,
            const QString& defaultText) {
  QString answer = kNoAnswer;
  InputBox(owner, caption, prompt, defaultText, [&](const QString& text) { answer = text; });
  script.Answer();
  return answer;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private:
  // The window the dialogs are modal to.
  QWidget owner_;

 private slots:
  void initTestCase() {
    SetApplicationTitle(kTitle);
    owner_.resize(200, 100);
    owner_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner_));
  }

  void inputBoxShowsCaptionPromptAndSelectedDefault() {
    DialogScript script;
    script.Then(pocken::test_support::Parse(QStringLiteral("enter")));
    const QString answer = Ask(owner_, script, QStringLiteral("Erstheilung"),
                               QStringLiteral("Wie viele?"), QStringLiteral("0"));
    QCOMPARE(answer, QStringLiteral("0"));
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog& seen = script.seen().first();
    QCOMPARE(seen.kind, QStringLiteral("InputBox"));
    QCOMPARE(seen.caption, QStringLiteral("Erstheilung"));
    QCOMPARE(seen.text, QStringLiteral("Wie viele?"));
    QCOMPARE(seen.editText, QStringLiteral("0"));
    QCOMPARE(seen.selectedText, QStringLiteral("0"));
    QCOMPARE(seen.maxLength, 255);
    QVERIFY(seen.promptWraps);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
  }

  void inputBoxAnswers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("abc");
    QTest::newRow("Enter returns the default untouched") << "enter" << def << def;
    QTest::newRow("typing replaces the selected default") << "type:17" << def << "17";
    QTest::newRow("typing into an empty default") << "type:-40" << QString() << "-40";
    QTest::newRow("Esc returns the default") << "esc" << def << def;
    QTest::newRow("Cancel returns the default") << "cancel" << def << def;
    QTest::newRow("closing returns the default") << "close" << def << def;
    QTest::newRow("Cancel with an empty default") << "cancel" << QString() << QString();
  }

  void inputBoxAnswers() {
    QFETCH(QString, action);
    QFETCH(QString, defaultText);
    QFETCH(QString, expected);
    DialogScript script;
    script.Then(pocken::test_support::Parse(action));
    QCOMPARE(Ask(owner_, script, QStringLiteral("LeP"), QStringLiteral("Bitte LeP-Zahl eingeben"),
                 defaultText),
             expected);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.pending(), 0);
  }

  void inputBoxAfterTypingReturnsTextOnlyWhenAccepted_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("closing") << "close" << false;
  }

  void inputBoxAfterTypingReturnsTextOnlyWhenAccepted() {
    QFETCH(QString, action);
    QFETCH(bool, accepted);
    DialogScript script;
    script.Then(pocken::test_support::Before(
        [](QWidget& dialog) {
          pocken::test_support::TypeText(pocken::test_support::EditOf(dialog),
                                         QStringLiteral("neu"));
        },
        pocken::test_support::Parse(action)));
    const QString answer =
        Ask(owner_, script, QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("alt"));
    QCOMPARE(answer, accepted ? QStringLiteral("neu") : QStringLiteral("alt"));
  }

  void inputBoxHoldsAtMost255Characters() {
    DialogScript script;
    script.Then(
        pocken::test_support::TypeThenPress(QString(300, QLatin1Char('7')), Qt::Key_Return));
    const QString answer = Ask(owner_, script, QStringLiteral("c"), QStringLiteral("p"), QString());
    QCOMPARE(answer, QString(255, QLatin1Char('7')));
  }

  void inputBoxWrapsALongPromptAndIsCentredOnTheScreen() {
    const QString prompt = QStringLiteral(
        "Für die Weiterbehandlung legen sie bitte eine Heilkunde Krankheiten-Probe erschwert um 5 "
        "ab. Geben sie die HALBEN TaP* ein.");
    int promptHeight = 0;
    int lineHeight = 0;
    int promptWidth = 0;
    int dialogWidth = 0;
    DialogScript script;
    script.Then([&](QWidget& dialog, SeenDialog& seen) {
      auto* label = dialog.findChild<QLabel*>(QLatin1String(kInputBoxPromptName));
      QVERIFY(label != nullptr);
      promptHeight = label->height();
      promptWidth = label->width();
      lineHeight = label->fontMetrics().height();
      dialogWidth = dialog.width();
      pocken::test_support::Press(Qt::Key_Escape)(dialog, seen);
    });
    Ask(owner_, script, QStringLiteral("Weiterbehandlung"), prompt, QString());
    QCOMPARE(script.seen().size(), 1);
    QVERIFY2(promptHeight >= 2 * lineHeight, "the prompt wraps onto several lines");
    QVERIFY(promptWidth < dialogWidth);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = Centre(script.seen().first().frame) - Centre(screen);
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
  }

  void messageDialogHasNoIconOneOkAndTheTitle_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Enter closes it") << "enter";
    QTest::newRow("Esc closes it") << "esc";
    QTest::newRow("OK closes it") << "ok";
  }

  void messageDialogHasNoIconOneOkAndTheTitle() {
    QFETCH(QString, action);
    DialogScript script;
    script.Then(pocken::test_support::Parse(action));
    bool closed = false;
    ShowMessage(owner_, QStringLiteral("Dieser Heiler hat keine Patienten"),
                [&] { closed = true; });
    QVERIFY(!closed);
    script.Answer();
    QVERIFY(closed);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.unexpected(), 0);
    const SeenDialog& seen = script.seen().first();
    QCOMPARE(seen.kind, QStringLiteral("MessageBox"));
    QCOMPARE(seen.caption, kTitle);
    QCOMPARE(seen.text, QStringLiteral("Dieser Heiler hat keine Patienten"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    const QPoint offset =
        Centre(seen.frame) - Centre(QGuiApplication::primaryScreen()->availableGeometry());
    QVERIFY(offset.manhattanLength() <= 4);
  }

  void errorReportAddsTheFullStopByItsRule_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    for (const pocken::test_support::FullStopCase& c : pocken::test_support::kFullStopCases) {
      QTest::newRow(c.name) << QByteArray(c.message) << QString::fromUtf8(c.shown);
    }
  }

  void errorReportAddsTheFullStopByItsRule() {
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    DialogScript script;
    script.Then(pocken::test_support::Parse(QStringLiteral("enter")));
    ShowException(owner_, std::runtime_error(message.toStdString()));
    script.Answer();
    QCOMPARE(script.seen().size(), 1);
    const SeenDialog& seen = script.seen().first();
    QCOMPARE(seen.kind, QStringLiteral("MessageBox"));
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.caption, kTitle);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
  }

  void errorReportClosesWithEsc() {
    DialogScript script;
    script.Then(pocken::test_support::Parse(QStringLiteral("esc")));
    ShowException(owner_, std::runtime_error("x"));
    script.Answer();
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.unexpected(), 0);
  }

  // The dialogs are the form's: they draw their texts in the font of the window they are
  // modal to, not in the system's (which is larger in the browser).
  void dialogsDrawInTheFontOfTheirOwner_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("input box") << "input box";
    QTest::newRow("message") << "message";
    QTest::newRow("error report") << "error report";
  }

  void dialogsDrawInTheFontOfTheirOwner() {
    QFETCH(QString, kind);
    QWidget owner;
    owner.setFont(MsSansSerif8());
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QFontInfo expected(owner.font());
    QStringList differing;
    DialogScript script;
    script.Then([&](QWidget& dialog, SeenDialog& seen) {
      for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool drawsText = qobject_cast<QLabel*>(widget) != nullptr ||
                               qobject_cast<QLineEdit*>(widget) != nullptr ||
                               qobject_cast<QPushButton*>(widget) != nullptr;
        const QFontInfo font(widget->font());
        if (drawsText &&
            (font.family() != expected.family() || font.pixelSize() != expected.pixelSize())) {
          differing << QStringLiteral("%1 %2 %3px")
                           .arg(QString::fromLatin1(widget->metaObject()->className()),
                                font.family())
                           .arg(font.pixelSize());
        }
      }
      pocken::test_support::Press(Qt::Key_Escape)(dialog, seen);
    });
    if (kind == QLatin1String("input box")) {
      InputBox(owner, QStringLiteral("LeP"), QStringLiteral("Bitte LeP-Zahl eingeben"),
               QStringLiteral("0"), [](const QString&) {});
    } else if (kind == QLatin1String("message")) {
      ShowMessage(owner, QStringLiteral("Dieser Heiler hat keine Patienten"), {});
    } else {
      ShowException(owner, std::runtime_error("x"));
    }
    script.Answer();
    QCOMPARE(script.seen().size(), 1);
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", ")) +
                                             QStringLiteral(" instead of ") + expected.family()));
  }

  void aFailingCommandEndsWhereItFailedAndIsReportedOnce() {
    QStringList steps;
    DialogScript script;
    script.Then(pocken::test_support::Parse(QStringLiteral("enter")));
    RunCommand(owner_, [&] {
      steps << QStringLiteral("before");
      pocken::text::ParseInteger("zwölf");
      steps << QStringLiteral("after");
    });
    script.Answer();
    QCOMPARE(steps, QStringList{QStringLiteral("before")});
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().text, QStringLiteral("'zwölf' is not a valid integer value."));
    QCOMPARE(script.seen().first().icon, QMessageBox::Critical);
  }

  void aClickRunsItsCommandThroughTheSameGuard() {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Los"), &window);
    int runs = 0;
    bool fail = false;
    ConnectClick(*button, window, [&] {
      ++runs;
      if (fail) throw std::runtime_error("kaputt");
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    {
      DialogScript quiet;
      QTest::mouseClick(button, Qt::LeftButton);
      quiet.Answer();
      QCOMPARE(runs, 1);
      QCOMPARE(quiet.seen().size(), 0);
    }

    fail = true;
    DialogScript script;
    script.Then(pocken::test_support::Parse(QStringLiteral("enter")));
    QTest::mouseClick(button, Qt::LeftButton);
    script.Answer();
    QCOMPARE(runs, 2);
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(script.seen().first().text, QStringLiteral("kaputt."));
  }

  // The German locale is the test's own, built into a temporary folder from the C library's
  // locale sources, so that the case runs on every machine with those sources and the C
  // library's translations (Debian's locales and libc-l10n), whichever locales it has made.
  void systemErrorTextsStayEnglishUnderAnotherLocale() {
#if defined(LC_MESSAGES) && QT_CONFIG(process)
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    const QString german = locales.filePath(QStringLiteral("de_DE.UTF-8"));
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), german});
    QVERIFY2(localedef.waitForFinished(120000), qPrintable(localedef.errorString()));
    QVERIFY2(QFileInfo::exists(german + QStringLiteral("/LC_MESSAGES")),
             localedef.readAllStandardError().constData());

    const QByteArray locatedBefore = qgetenv("LOCPATH");
    const QByteArray before = std::setlocale(LC_MESSAGES, nullptr);
    const auto restore = qScopeGuard([&] {
      std::setlocale(LC_MESSAGES, before.constData());
      if (locatedBefore.isNull()) {
        qunsetenv("LOCPATH");
      } else {
        qputenv("LOCPATH", locatedBefore);
      }
    });
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    QVERIFY(std::setlocale(LC_MESSAGES, "de_DE.UTF-8") != nullptr);
    const QString translated = QString::fromLocal8Bit(std::strerror(ENOENT));
    KeepSystemMessagesEnglish();
    const QString text = QString::fromLocal8Bit(std::strerror(ENOENT));

    QCOMPARE(translated, QStringLiteral("Datei oder Verzeichnis nicht gefunden"));
    QCOMPARE(text, QStringLiteral("No such file or directory"));
#else
    QSKIP("the system has no messages locale");
#endif
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
