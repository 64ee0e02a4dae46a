// The floor of start-up in the browser: a bare Qt Widgets window of the main window's size
// and background colour, built as the program is; its page is Qt's own.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0xE3, 0xE3, 0xE3));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.move(261, 209);
  window.resize(1044, 540);
  window.show();
  return application.exec();
}
