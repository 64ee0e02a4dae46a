// The application as the program creates it, started with Qt's own command-line options:
// the program takes no arguments, so none of them may change anything, while the
// environment variables Qt reads still work (CTest sets QT_SCALE_FACTOR=2 for this test).

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "model/roster.h"
#include "platform/application.h"
#include "tests/support/scripted_random.h"
#include "window/unit1.h"

namespace {

// The command line the application is started with: Qt would mirror the window, change its
// style and platform and load a style sheet.
constexpr std::array<const char*, 8> kCommandLine{"tharnel-pocken-simulator",
                                                  "-reverse",
                                                  "-platform",
                                                  "minimal",
                                                  "-style",
                                                  "windows",
                                                  "-stylesheet",
                                                  "grey.qss"};

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void qtOptionsChangeNothing() {
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(QApplication::style()->name() != QLatin1String("windows"));
    QCOMPARE(qApp->styleSheet(), QString());
    QCOMPARE(QCoreApplication::arguments(), QStringList{kCommandLine[0]});
  }

  void theEnvironmentStillCounts() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

  void theWindowIsNotMirrored() {
    pocken::Roster roster;
    pocken::testing::ScriptedRandom random;
    pocken::TForm1 form(roster, random);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(form.sgKranke->visualItemRect(form.sgKranke->item(0, 0)).left(), 0);
    QVERIFY(form.sgKranke->geometry().left() < form.sgPat->geometry().left());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::array<std::string, kCommandLine.size()> texts;
  std::array<char*, kCommandLine.size() + 1> commandLine{};
  for (std::size_t k = 0; k < kCommandLine.size(); ++k) {
    texts[k] = kCommandLine[k];
    commandLine[k] = texts[k].data();
  }
  const std::unique_ptr<QApplication> application = pocken::platform::CreateApplication(
      static_cast<int>(kCommandLine.size()), commandLine.data());
  if (!application) return EXIT_FAILURE;
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
