#pragma once

#include <string>
#include <utility>

#include "savefile/file_error.h"

namespace pocken::test_support {

// What the SaveFileError of command says, or whenNone when command does not fail.
template <typename Command>
std::string ErrorOf(Command&& command, std::string whenNone) {
  try {
    std::forward<Command>(command)();
  } catch (const SaveFileError& error) {
    return error.what();
  }
  return whenNone;
}

}  // namespace pocken::test_support
