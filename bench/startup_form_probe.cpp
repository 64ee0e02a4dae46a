// Starts as the program does and quits after the first paint of the main window.

#include <cstdlib>

#include "bench/startup_probe.h"
#include "window/program.h"

int main(int argc, char** argv) {
  const std::unique_ptr<pocken::Program> program = pocken::StartProgram(argc, argv);
  if (!program) return EXIT_FAILURE;
  return pocken::bench::RunUntilFirstPaint(*program->application);
}
