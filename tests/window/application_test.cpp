// The program started as main starts it, with Qt's own command-line options: the program
// takes no arguments, so none of them may change anything, while the environment variables
// Qt reads still work (CTest sets QT_SCALE_FACTOR=2 for this test).

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "tests/support/window_control.h"
#include "window/program.h"

using pocken::test_support::WindowControl;

namespace {

// The command line the program is started with: Qt would mirror the window, change its
// style and platform and load a style sheet.
constexpr std::array<const char*, 8> kCommandLine{"tharnel-pocken-simulator",
                                                  "-reverse",
                                                  "-platform",
                                                  "minimal",
                                                  "-style",
                                                  "windows",
                                                  "-stylesheet",
                                                  "grey.qss"};

// The platform that the environment names, or on Windows the system's own.
QString ChosenPlatform() {
#ifdef Q_OS_WIN
  return QStringLiteral("windows");
#else
  return qEnvironmentVariable("QT_QPA_PLATFORM");
#endif
}

class ApplicationTest : public QObject {
  Q_OBJECT

 public:
  explicit ApplicationTest(pocken::Program& program) : program_(program) {}

 private slots:
  void qtOptionsChangeNothing() {
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(QGuiApplication::platformName(), ChosenPlatform());
    QVERIFY(QApplication::style()->name() != QLatin1String("windows"));
    QCOMPARE(qApp->styleSheet(), QString());
    QCOMPARE(QCoreApplication::arguments(), QStringList{kCommandLine[0]});
  }

  void theEnvironmentStillCounts() {
    // wine hands no QT_ variable on to a Windows process.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) QSKIP("QT_SCALE_FACTOR did not arrive");
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
  }

  void theWindowIsNotMirrored() {
    const pocken::MainWindow& form = *program_.window;
    const auto& patientGrid = WindowControl<QTableWidget>(form, "patientGrid");
    // Shown and laid out is enough here: wine without a window manager may never report
    // the window exposed.
    QVERIFY(form.isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(patientGrid.visualItemRect(patientGrid.item(0, 0)).left(), 0);
    QVERIFY(patientGrid.geometry().left() <
            WindowControl<QTableWidget>(form, "tallyGrid").geometry().left());
  }

 private:
  pocken::Program& program_;
};

}  // namespace

int main(int argc, char** argv) {
  std::array<std::string, kCommandLine.size()> texts;
  std::array<char*, kCommandLine.size() + 1> commandLine{};
  for (std::size_t k = 0; k < kCommandLine.size(); ++k) {
    texts[k] = kCommandLine[k];
    commandLine[k] = texts[k].data();
  }
  const std::unique_ptr<pocken::Program> program =
      pocken::StartProgram(static_cast<int>(kCommandLine.size()), commandLine.data());
  if (!program) return EXIT_FAILURE;
  ApplicationTest test(*program);
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
