#include "savefile/platform_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pocken::platform {

#ifdef _WIN32

std::FILE* OpenForReading(const std::filesystem::path& file) {
  return _wfopen(file.c_str(), L"rb");
}

std::FILE* CreateNew(const std::filesystem::path& file) {
  int fd = -1;
  if (_wsopen_s(&fd, file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW,
                _S_IREAD | _S_IWRITE) != 0) {
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}

bool SizeOf(std::FILE* file, std::uint64_t& size) {
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool SyncToDisk(std::FILE* file) {
  return _commit(_fileno(file)) == 0;
}

void SyncDirectory(const std::filesystem::path&) {}

#else

std::FILE* OpenForReading(const std::filesystem::path& file) {
  return std::fopen(file.c_str(), "rb");
}

std::FILE* CreateNew(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) ::close(fd);
  return stream;
}

bool SizeOf(std::FILE* file, std::uint64_t& size) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool SyncToDisk(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0;
}

void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

#endif

}  // namespace pocken::platform
