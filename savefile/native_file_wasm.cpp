// The browser's file system (emscripten) has no unnamed files and no hard links, no
// extended attributes, access lists, file or folder flags or mounts of its own, and
// allocates as it writes. It tells an open file's path under /proc as Linux does.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "savefile/native_file_unix.h"

namespace pocken::native_file {

namespace fs = std::filesystem;

// emscripten takes O_PATH but ignores it: a folder opens as for reading.
int OpenFolder(const fs::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

fs::path PathOf(int fd) {
  char target[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(self.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return {};
  return std::string(target, static_cast<std::size_t>(length));
}

// A save names its temporary instead.
int OpenUnnamedFile(int, mode_t) {
  errno = EOPNOTSUPP;
  return -1;
}

bool LinkUnnamedFile(int, int, const fs::path&) {
  errno = EMLINK;
  return false;
}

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
