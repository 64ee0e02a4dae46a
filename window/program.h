#pragma once

// The program's start, shared by main, the probes and the window tests so that all start alike.

#include <memory>

#include <QApplication>

#include "model/random_source.h"
#include "model/roster.h"
#include "window/unit1.h"

namespace pocken {

// Everything one run of the program holds, destroyed in reverse: the window before the
// application object.
struct Program {
  std::unique_ptr<QApplication> application;
  Roster roster;             // the one roster of the run
  ClockSeededRandom random;  // and its one generator
  std::unique_ptr<TForm1> Form1;
};

// Sets the process up for saving and creates the application with the program's title.
// Returns nothing when no window can be shown (the reason is on stderr).
std::unique_ptr<QApplication> StartApplication(int argc, char** argv);

// StartApplication, then Form1, shown.
std::unique_ptr<Program> StartProgram(int argc, char** argv);

}  // namespace pocken
