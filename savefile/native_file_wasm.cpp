// The browser's file system (emscripten) has no extended attributes, access lists, file or
// folder flags or mounts of its own, and allocates as it writes.

#include "savefile/native_file_unix.h"

namespace pocken::native_file {

bool CopyAttributes(int, int) {
  return true;
}

bool CopyFlags(int, int) {
  return true;
}

bool KeepsEveryEntry(int) {
  return false;
}

bool IsMountPoint(int) {
  return false;
}

bool Reserve(int, std::size_t) {
  return true;
}

}  // namespace pocken::native_file
