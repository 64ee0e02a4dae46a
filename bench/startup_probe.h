#pragma once

#include <QApplication>

namespace pocken::bench {

// Runs the event loop until the first paint of any window is over, then writes one byte to
// standard output for the waiting benchmark and quits.
int RunUntilFirstPaint(QApplication& application);

}  // namespace pocken::bench
