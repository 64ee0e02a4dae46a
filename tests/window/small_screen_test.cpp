// The program started on a screen of 1280 x 800 (on_x11.sh gives it one), which lacks 25
// pixels on the right for the window's place: its whole outer frame, title bar and borders
// included, starts on the screen, moved left by those 25 pixels, with or without a window
// manager.

#include <QRect>
#include <QScreen>
#include <QTest>

#include "tests/support/program_test.h"
#include "window/program.h"

namespace {

class SmallScreenTest : public QObject {
  Q_OBJECT

 public:
  explicit SmallScreenTest(pocken::Program& program) : program_(program) {}

 private slots:
  void theWholeFrameStartsOnTheScreen() {
    pocken::MainWindow& window = *program_.window;
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(available, QRect(0, 0, 1280, 800));
    // A window manager tells the frame by the time the window is exposed; the window then
    // moves so that the frame, not its inside, takes the place.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry(), QRect(236, 209, 1044, 540));
    QVERIFY(available.contains(window.frameGeometry()));
  }

 private:
  pocken::Program& program_;
};

}  // namespace

int main(int argc, char** argv) {
  return pocken::test_support::RunOnProgram<SmallScreenTest>(argc, argv);
}

#include "small_screen_test.moc"
