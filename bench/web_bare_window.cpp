// The floor of start-up in the browser: a bare Qt Widgets window of the main window's size
// and background colour, built and shown as the program is; its page is Qt's own.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include "platform/show_window.h"

int main(int argc, char** argv) {
  // exec() hands over to the browser's event loop by throwing, which ends what main() holds
  // on its stack: the window lives as long as the page, as the program's does.
  auto* application = new QApplication(argc, argv);
  auto* window = new QWidget;
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, QColor(0xE3, 0xE3, 0xE3));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  window->resize(1044, 540);
  pocken::platform::ShowMainWindow(*window);
  return application->exec();
}
