#include <QPoint>
#include <QWidget>

#include "platform/show_window.h"

namespace pocken::platform {

// Qt for WebAssembly shows a top-level window full screen on show(), and showNormal() gives
// it a title bar that Qt draws into the page. The page is the program's frame: the form
// goes without one, at its size, at the top left of the page's area, so that it fits a
// tablet's screen.
void ShowMainWindow(QWidget& window) {
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.move(QPoint(0, 0));
  window.showNormal();
}

}  // namespace pocken::platform
