#pragma once

// The file calls that differ between POSIX and Windows (native_file_posix.cpp,
// native_file_windows.cpp), and nothing else. Every failure is thrown as a FileFault; the
// caller adds the file's shown path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace pocken::native_file {

// Lets a write beyond the process's file-size limit fail with "File too large" instead of
// the system ending the program. The program calls it once at start-up.
void KeepFileSizeLimitAnError();

// A regular file open for reading. Opening never waits (a FIFO or a device is refused,
// not read); on Windows nobody else may open the file meanwhile.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& file);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t Size() const { return size_; }
  // Up to count bytes; fewer only at the end of the file.
  std::size_t Read(char* into, std::size_t count);

 private:
  std::intptr_t handle_;
  std::uint64_t size_ = 0;
};

// Replaces file, a path whose symbolic links are already resolved, by bytes as a whole:
// readers see the old contents or the new ones, and a save that fails leaves the old file
// as it was and no temporary file behind. An existing file keeps its permissions (and on
// POSIX its owner and group where the system allows it). A file that may not be written is
// refused; in a folder where no temporary can be made, a writable file is rewritten in
// place.
void ReplaceContents(const std::filesystem::path& file, std::string_view bytes);

// Pushes what was written to file down to the disk; false with errno on failure. The
// benchmarks' floor for a save.
bool SyncToDisk(std::FILE* file);

}  // namespace pocken::native_file
