// The browser's file system (emscripten) has no extended attributes, access lists or
// folder flags, and allocates as it writes.

#include "savefile/native_file_posix.h"

namespace pocken::native_file {

bool CopyAttributes(int, int) {
  return true;
}

mode_t ModeWithoutAccessList(int, mode_t mode) {
  return mode;
}

bool KeepsEveryEntry(int) {
  return false;
}

bool Reserve(int, std::size_t) {
  return true;
}

}  // namespace pocken::native_file
