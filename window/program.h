#pragma once

// The program's start, shared by main, the probes and the window tests so that all start alike.

#include <memory>

#include <QApplication>

#include "model/game.h"
#include "window/main_window.h"

namespace pocken {

// Everything one run of the program holds, destroyed in reverse: the window before the
// application object.
struct Program {
  std::unique_ptr<QApplication> application;
  Game game{std::make_unique<ClockSeededRandom>()};  // the one game of the run
  std::unique_ptr<MainWindow> window;
};

// Sets the process up for saving and creates the application with the program's title.
// Returns nothing when no window can be shown (the reason is on stderr).
std::unique_ptr<QApplication> StartApplication(int argc, char** argv);

// StartApplication, then the main window, shown.
std::unique_ptr<Program> StartProgram(int argc, char** argv);

}  // namespace pocken
