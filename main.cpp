// The program's entry point: initialise the application, set its title, create the main
// window and run the event loop until the window is closed.

#include <cstdlib>

#include "window/program.h"

int main(int argc, char** argv) {
  std::unique_ptr<pocken::Program> program = pocken::StartProgram(argc, argv);
  if (!program) return EXIT_FAILURE;
#ifdef __EMSCRIPTEN__
  // In the browser exec() hands over to the browser's event loop by throwing, and with
  // WebAssembly exceptions that unwinding ends what main() holds: the program stays for as
  // long as the page does.
  return program.release()->application->exec();
#else
  return program->application->exec();
#endif
}
