// Where the window starts on a desktop's screens: at its own place where it fits there,
// else moved the least onto the screen that holds that place (or the primary screen), and
// at the top left of a screen too small for it.

#include <iterator>

#include <QList>
#include <QRect>
#include <QTest>

#include "platform/screen_fit.h"

using pocken::platform::FitOnScreen;
using pocken::platform::ScreenArea;
using pocken::platform::ScreenAt;

namespace {

// The window's place and outer size on a screen with room (window/main_window_form.cpp).
const QRect kPlace(261, 209, 1044, 540);

struct Desktop {
  const char* name;
  QList<ScreenArea> screens;
  int primary;  // index into screens
  QRect start;  // where the window's outer frame starts
};

const Desktop kDesktops[] = {
    {"1920 x 1080", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}}, 0, kPlace},
    {"1366 x 768, a 40-pixel task bar at the bottom",
     {{{0, 0, 1366, 768}, {0, 0, 1366, 728}}},
     0,
     {261, 188, 1044, 540}},
    {"1366 x 768, a 40-pixel task bar at the top",
     {{{0, 0, 1366, 768}, {0, 40, 1366, 728}}},
     0,
     kPlace},
    {"1280 x 1024", {{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}}, 0, {236, 209, 1044, 540}},
    {"1280 x 800", {{{0, 0, 1280, 800}, {0, 0, 1280, 800}}}, 0, {236, 209, 1044, 540}},
    {"1024 x 600, narrower than the window",
     {{{0, 0, 1024, 600}, {0, 0, 1024, 600}}},
     0,
     {0, 60, 1044, 540}},
    {"1024 x 600, a 48-pixel task bar at the left",
     {{{0, 0, 1024, 600}, {48, 0, 976, 600}}},
     0,
     {48, 60, 1044, 540}},
    {"800 x 480, smaller than the window",
     {{{0, 0, 800, 480}, {0, 0, 800, 480}}},
     0,
     {0, 0, 1044, 540}},
    {"640 x 480, a 30-pixel task bar at the top",
     {{{0, 0, 640, 480}, {0, 30, 640, 450}}},
     0,
     {0, 30, 1044, 540}},
    {"1280 x 1024 and 1920 x 1080 to its right, the left one primary",
     {{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}, {{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}}},
     0,
     {236, 209, 1044, 540}},
    {"1280 x 1024 and 1920 x 1080 to its right, the right one primary",
     {{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}, {{1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}}},
     1,
     {236, 209, 1044, 540}},
    {"1024 x 600 and 1920 x 1080 to its right: the place's screen, however small",
     {{{0, 0, 1024, 600}, {0, 0, 1024, 600}}, {{1024, 0, 1920, 1080}, {1024, 0, 1920, 1040}}},
     1,
     {0, 60, 1044, 540}},
    {"1920 x 1080 to the left of the primary 1366 x 768",
     {{{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1040}}, {{0, 0, 1366, 768}, {0, 0, 1366, 728}}},
     1,
     {261, 188, 1044, 540}},
    {"no screen at the place: the primary, the left of two to the right",
     {{{3840, 0, 1280, 1024}, {3840, 0, 1280, 1024}},
      {{1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}}},
     1,
     {1920, 209, 1044, 540}},
    {"no screen at the place: the primary, 1366 x 768 below",
     {{{0, 1080, 1366, 768}, {0, 1080, 1366, 728}}, {{1366, 0, 1920, 1080}, {1366, 0, 1920, 1080}}},
     0,
     {261, 1080, 1044, 540}},
};

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowStartsWholeOnItsScreen_data() {
    QTest::addColumn<int>("index");
    for (int k = 0; k < int(std::size(kDesktops)); ++k) QTest::newRow(kDesktops[k].name) << k;
  }

  void theWindowStartsWholeOnItsScreen() {
    QFETCH(int, index);
    const Desktop& desktop = kDesktops[index];
    const ScreenArea screen =
        ScreenAt(kPlace.topLeft(), desktop.screens, desktop.screens[desktop.primary]);
    QCOMPARE(FitOnScreen(kPlace, screen.available), desktop.start);
  }
};

}  // namespace

QTEST_APPLESS_MAIN(ScreenFitTest)

#include "screen_fit_test.moc"
