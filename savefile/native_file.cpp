#include "savefile/native_file.h"

#include <algorithm>
#include <random>
#include <utility>

#include "savefile/file_error.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#endif

namespace pocken::native_file {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotRegular = "Not a regular file";

// A name beside the target that no other save picks, for a temporary file.
fs::path FreshName(const fs::path& target) {
  static std::random_device entropy;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of operator+.
  std::string suffix = ".";
  suffix += std::to_string(entropy());
  suffix += std::to_string(entropy());
  suffix += ".tmp";
  fs::path name = target;
  name += suffix;
  return name;
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

#ifndef _WIN32

namespace {

[[noreturn]] void Fail(FileStep step, std::string_view shownPath, int error = errno) {
  FailFile(step, shownPath, std::generic_category().message(error));
}

// Owns a file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  // Some file systems report a failed write only when the file is closed.
  bool Close() { return ::close(release()) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// A temporary file in the target's folder; on Linux an unnamed one, which no crash can leave
// behind. A named one is removed again unless it was renamed over the target.
class Temporary {
 public:
  Temporary(int folder, const fs::path& target, mode_t mode) : folder_(folder) {
#ifdef O_TMPFILE
    fd_ = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // Where an unnamed file cannot be made (the file system may not know them), a named one
    // is tried, so that a failure reads as a plain create's would.
    if (fd_) return;
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
      name_ = FreshName(target);
      fd_ = Descriptor(
          ::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (fd_ || errno != EEXIST) break;
    }
    if (!fd_) name_.clear();
  }
  ~Temporary() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const {
    return fd_.get();
  }
  explicit operator bool() const {
    return static_cast<bool>(fd_);
  }

  // Gives the finished file the target's name, atomically; false with errno on failure.
  bool Publish(const fs::path& target, std::string_view shownPath) {
    if (name_.empty() && !LinkUnnamed(target)) return false;
    if (!fd_.Close()) Fail(FileStep::kWrite, shownPath);
    if (name_.empty()) return true;
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  // A link cannot replace a file: a missing target is linked directly, an existing one
  // through a fresh name that is renamed over it at once.
  bool LinkUnnamed(const fs::path& target) {
    if (Link(target)) return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
      name_ = FreshName(target);
      if (Link(name_)) return true;
      if (errno != EEXIST) break;
    }
    name_.clear();
    return false;
  }

  bool Link(const fs::path& as) const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder_, as.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, a privileged process can still link the file by its descriptor.
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return false;
    return ::linkat(fd_.get(), "", folder_, as.c_str(), AT_EMPTY_PATH) == 0;
  }

  int folder_;
  Descriptor fd_;
  fs::path name_;
};

// The saved file belongs to whom the old one belonged, as far as the system lets us give it
// away: only root may change the owner, others may keep a group they are in.
void KeepOwnerAndMode(int fd, const struct stat& old, std::string_view shownPath) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) Fail(FileStep::kCreate, shownPath);
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
      Fail(FileStep::kCreate, shownPath);
    }
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) Fail(FileStep::kCreate, shownPath);
}

// No temporary can be made in the folder, but the file itself may be written: as a plain
// create would, rewrite it in place.
void RewriteInPlace(Descriptor& file, std::string_view bytes, std::string_view shownPath) {
  const bool written = ::lseek(file.get(), 0, SEEK_SET) == 0 && WriteAll(file.get(), bytes) &&
                       ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 &&
                       ::fsync(file.get()) == 0;
  if (!written) Fail(FileStep::kWrite, shownPath);
  if (!file.Close()) Fail(FileStep::kWrite, shownPath);
}

void RefuseIrregular(const struct stat& status, FileStep step, std::string_view shownPath) {
  if (S_ISDIR(status.st_mode)) Fail(step, shownPath, EISDIR);
  if (!S_ISREG(status.st_mode)) FailFile(step, shownPath, kNotRegular);
}

}  // namespace

void KeepFileSizeLimitAnError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool SyncToDisk(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0;
}

InputFile::InputFile(const fs::path& file, std::string shownPath)
    : shownPath_(std::move(shownPath)) {
  // Looked at before it is opened: a FIFO would wait for a writer, a device may act on open.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) Fail(FileStep::kOpen, shownPath_);
  RefuseIrregular(status, FileStep::kOpen, shownPath_);
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) Fail(FileStep::kOpen, shownPath_);
  // The name may have been replaced in between; what counts is what was opened.
  if (::fstat(fd.get(), &status) != 0) Fail(FileStep::kOpen, shownPath_);
  RefuseIrregular(status, FileStep::kOpen, shownPath_);
  size_ = static_cast<std::uint64_t>(status.st_size);
  handle_ = fd.release();
}

InputFile::~InputFile() {
  ::close(static_cast<int>(handle_));
}

std::size_t InputFile::Read(char* into, std::size_t count) {
  std::size_t given = 0;
  while (given < count) {
    const ssize_t got = ::read(static_cast<int>(handle_), into + given, count - given);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(FileStep::kRead, shownPath_);
    if (got == 0) break;
    given += static_cast<std::size_t>(got);
  }
  return given;
}

void ReplaceContents(const fs::path& file, std::string_view bytes, std::string_view shownPath) {
  const fs::path name = file.filename();
  const Descriptor folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) Fail(FileStep::kCreate, shownPath);

  // Opening the old file for writing asks what a plain create would ask: may it be written?
  Descriptor old(
      ::openat(folder.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!old && errno != ENOENT) Fail(FileStep::kCreate, shownPath);
  struct stat oldStatus {};
  if (old && ::fstat(old.get(), &oldStatus) != 0) Fail(FileStep::kCreate, shownPath);
  if (old) RefuseIrregular(oldStatus, FileStep::kCreate, shownPath);

  // Private until it has the old file's owner and mode; a new file gets the usual mode.
  Temporary temporary(folder.get(), name, old ? 0600 : 0666);
  if (!temporary && errno == EACCES && old) return RewriteInPlace(old, bytes, shownPath);
  if (!temporary) Fail(FileStep::kCreate, shownPath);
  if (old) KeepOwnerAndMode(temporary.fd(), oldStatus, shownPath);
  if (!WriteAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0) {
    Fail(FileStep::kWrite, shownPath);
  }
  old = Descriptor();
  if (!temporary.Publish(name, shownPath)) Fail(FileStep::kCreate, shownPath);
  // The rename itself must survive a power cut; a file system that cannot sync a folder
  // says EINVAL.
  if (::fsync(folder.get()) != 0 && errno != EINVAL) Fail(FileStep::kWrite, shownPath);
}

#else  // _WIN32

namespace {

// The system's English text for error, in UTF-8, or its own language where it has no
// English one.
std::string WindowsText(DWORD error) {
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  wchar_t* text = nullptr;
  DWORD length =
      FormatMessageW(kFlags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                     reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (length == 0) {
    length = FormatMessageW(kFlags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  }
  if (length == 0) return "Error " + std::to_string(error);
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                      nullptr);
  LocalFree(text);
  return utf8;
}

[[noreturn]] void Fail(FileStep step, std::string_view shownPath, DWORD error = GetLastError()) {
  FailFile(step, shownPath, WindowsText(error));
}

// Owns a file handle.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (*this) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  bool Close() { return CloseHandle(release()) != 0; }

 private:
  HANDLE handle_;
};

// Sharing with nobody: while another program holds the file, it cannot be opened.
HANDLE OpenExclusive(const fs::path& file, DWORD access, DWORD disposition, DWORD attributes) {
  return CreateFileW(file.c_str(), access, 0, nullptr, disposition, attributes, nullptr);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD put = 0;
    if (!WriteFile(file, bytes.data(), part, &put, nullptr)) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

void RefuseIrregular(HANDLE file, FileStep step, std::string_view shownPath) {
  if (GetFileType(file) != FILE_TYPE_DISK) FailFile(step, shownPath, kNotRegular);
}

// The attributes a saved file takes over from the old one; read-only it cannot be, or the
// save would have been refused.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

void RewriteInPlace(Handle& file, std::string_view bytes, std::string_view shownPath) {
  const bool written = SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
                       WriteAll(file.get(), bytes) && SetEndOfFile(file.get()) &&
                       FlushFileBuffers(file.get());
  if (!written) Fail(FileStep::kWrite, shownPath);
  if (!file.Close()) Fail(FileStep::kWrite, shownPath);
}

}  // namespace

void KeepFileSizeLimitAnError() {}

bool SyncToDisk(std::FILE* file) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
}

InputFile::InputFile(const fs::path& file, std::string shownPath)
    : shownPath_(std::move(shownPath)) {
  Handle handle(OpenExclusive(file, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!handle) Fail(FileStep::kOpen, shownPath_);
  RefuseIrregular(handle.get(), FileStep::kOpen, shownPath_);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle.get(), &size)) Fail(FileStep::kOpen, shownPath_);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = reinterpret_cast<std::intptr_t>(handle.release());
}

InputFile::~InputFile() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::size_t InputFile::Read(char* into, std::size_t count) {
  std::size_t given = 0;
  while (given < count) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count - given, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into + given, part, &got, nullptr)) {
      Fail(FileStep::kRead, shownPath_);
    }
    if (got == 0) break;
    given += got;
  }
  return given;
}

void ReplaceContents(const fs::path& file, std::string_view bytes, std::string_view shownPath) {
  const fs::path folder = FolderOf(file);

  // Opening the old file for writing asks what a plain create would ask: may it be written,
  // and does no other program hold it?
  Handle old(OpenExclusive(file, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!old && GetLastError() != ERROR_FILE_NOT_FOUND) Fail(FileStep::kCreate, shownPath);
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (old) {
    RefuseIrregular(old.get(), FileStep::kCreate, shownPath);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(old.get(), &information)) Fail(FileStep::kCreate, shownPath);
    if (information.dwFileAttributes & kKeptAttributes) {
      attributes = information.dwFileAttributes & kKeptAttributes;
    }
  }

  fs::path temporaryPath;
  Handle temporary;
  for (int attempt = 0; attempt < 16 && !temporary; ++attempt) {
    temporaryPath = folder / FreshName(file.filename());
    temporary = Handle(OpenExclusive(temporaryPath, GENERIC_WRITE, CREATE_NEW, attributes));
    if (!temporary && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!temporary && GetLastError() == ERROR_ACCESS_DENIED && old) {
    return RewriteInPlace(old, bytes, shownPath);
  }
  if (!temporary) Fail(FileStep::kCreate, shownPath);

  const bool written = WriteAll(temporary.get(), bytes) && FlushFileBuffers(temporary.get());
  const DWORD writeError = GetLastError();
  const bool closed = temporary.Close();
  const DWORD closeError = GetLastError();
  old = Handle();
  DWORD moveError = 0;
  if (written && closed &&
      !MoveFileExW(temporaryPath.c_str(), file.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    moveError = GetLastError();
  }
  if (!written || !closed || moveError != 0) DeleteFileW(temporaryPath.c_str());
  if (!written) Fail(FileStep::kWrite, shownPath, writeError);
  if (!closed) Fail(FileStep::kWrite, shownPath, closeError);
  if (moveError != 0) Fail(FileStep::kCreate, shownPath, moveError);
}

#endif

}  // namespace pocken::native_file
