// The floor of start-up: a bare Qt Widgets window of the main window's size.

#include <QApplication>
#include <QWidget>

#include "bench/startup_probe.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(1044, 540);
  window.show();
  return pocken::bench::RunUntilFirstPaint(application);
}
