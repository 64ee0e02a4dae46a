// The program's entry point: initialise the application, set its title, create the main
// window Form1 and run the event loop until the window is closed.

#include <cstdlib>

#include "window/program.h"

int main(int argc, char** argv) {
  const std::unique_ptr<pocken::Program> program = pocken::StartProgram(argc, argv);
  if (!program) return EXIT_FAILURE;
  return program->application->exec();
}
