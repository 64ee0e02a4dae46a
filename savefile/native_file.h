#pragma once

// The file calls that differ between unix and Windows (native_file_unix.cpp,
// native_file_win.cpp), and nothing else. Every failure is thrown as a FileFault; the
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

// A regular file open for reading. A FIFO or a device is refused, not opened; the open
// waits only as any program's does, for another program's lease on the file to be broken.
// The file is held for the load: on POSIX by its lock, which another program
// of ours respects, on Windows by sharing it with nobody.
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

// Puts bytes in file, in one of two ways decided before a byte is written. Where a new file
// can be all that the old one was (on POSIX its owner, group, mode, access list, extended
// attributes and flags, one name, not a mount point, in a folder that allows the rename;
// on Windows what the system's replace keeps), it is replaced as a whole: readers see the
// old contents or the new ones. Otherwise the old file is rewritten in place, once it is
// sure that the rewrite can finish. A save that fails leaves the old file as it was and
// nothing it created behind. The system follows symbolic links as for any program, and
// the file they lead to is saved over. A file that may not be written is refused. While it
// works on the file, it holds the file for itself: another program of ours fails at once.
// Success means that the name leads to the bytes written. Where it does, but the system then
// fails to confirm them (a sync or a close after the rename, or after the rewrite), the
// failure's step is FileStep::kConfirm: the file holds the new bytes all the same.
void ReplaceContents(const std::filesystem::path& file, std::string_view bytes);

// Pushes what was written to file down to the disk; false with errno on failure. The
// benchmarks' floor for a save.
bool SyncToDisk(std::FILE* file);

}  // namespace pocken::native_file
