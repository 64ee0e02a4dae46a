#pragma once

#include <cstdlib>
#include <memory>

#include <QTest>

#include "window/program.h"

namespace pocken::test_support {

// Runs the QTest suite Test, made from the program, on the program as main starts it.
template <typename Test>
int RunOnProgram(int argc, char** argv) {
  const std::unique_ptr<Program> program = StartProgram(argc, argv);
  if (!program) return EXIT_FAILURE;
  Test test(*program);
  return QTest::qExec(&test, argc, argv);
}

}  // namespace pocken::test_support
