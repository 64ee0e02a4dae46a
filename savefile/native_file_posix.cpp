// The POSIX half of native_file.h.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>
#include <utility>

#include "savefile/file_error.h"
#include "savefile/native_file.h"
#include "savefile/native_file_shared.h"

namespace pocken::native_file {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(FileStep step, int error = errno) {
  FailFile(step, std::generic_category().message(error));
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
  bool Publish(const fs::path& target) {
    if (name_.empty() && !LinkUnnamed(target)) return false;
    if (!fd_.Close()) Fail(FileStep::kWrite);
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
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM) Fail(FileStep::kCreate);
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
      Fail(FileStep::kCreate);
    }
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) Fail(FileStep::kCreate);
}

// No temporary can be made in the folder, but the file itself may be written: as a plain
// create would, rewrite it in place.
void RewriteInPlace(Descriptor& file, std::string_view bytes) {
  const bool written = ::lseek(file.get(), 0, SEEK_SET) == 0 && WriteAll(file.get(), bytes) &&
                       ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 &&
                       ::fsync(file.get()) == 0;
  if (!written) Fail(FileStep::kWrite);
  if (!file.Close()) Fail(FileStep::kWrite);
}

void RefuseIrregular(const struct stat& status, FileStep step) {
  if (S_ISDIR(status.st_mode)) Fail(step, EISDIR);
  if (!S_ISREG(status.st_mode)) FailFile(step, kNotRegular);
}

}  // namespace

void KeepFileSizeLimitAnError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool SyncToDisk(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0;
}

InputFile::InputFile(const fs::path& file) {
  // Looked at before it is opened: a FIFO would wait for a writer, a device may act on open.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) Fail(FileStep::kOpen);
  RefuseIrregular(status, FileStep::kOpen);
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) Fail(FileStep::kOpen);
  // The name may have been replaced in between; what counts is what was opened.
  if (::fstat(fd.get(), &status) != 0) Fail(FileStep::kOpen);
  RefuseIrregular(status, FileStep::kOpen);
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
    if (got < 0) Fail(FileStep::kRead);
    if (got == 0) break;
    given += static_cast<std::size_t>(got);
  }
  return given;
}

void ReplaceContents(const fs::path& file, std::string_view bytes) {
  const fs::path name = file.filename();
  const Descriptor folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) Fail(FileStep::kCreate);

  // Opening the old file for writing asks what a plain create would ask: may it be written?
  Descriptor old(
      ::openat(folder.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!old && errno != ENOENT) Fail(FileStep::kCreate);
  struct stat oldStatus {};
  if (old && ::fstat(old.get(), &oldStatus) != 0) Fail(FileStep::kCreate);
  if (old) RefuseIrregular(oldStatus, FileStep::kCreate);

  // Private until it has the old file's owner and mode; a new file gets the usual mode.
  Temporary temporary(folder.get(), name, old ? 0600 : 0666);
  if (!temporary && errno == EACCES && old) return RewriteInPlace(old, bytes);
  if (!temporary) Fail(FileStep::kCreate);
  if (old) KeepOwnerAndMode(temporary.fd(), oldStatus);
  if (!WriteAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0) {
    Fail(FileStep::kWrite);
  }
  old = Descriptor();
  if (!temporary.Publish(name)) Fail(FileStep::kCreate);
  // The rename itself must survive a power cut; a file system that cannot sync a folder
  // says EINVAL.
  if (::fsync(folder.get()) != 0 && errno != EINVAL) Fail(FileStep::kWrite);
}

}  // namespace pocken::native_file
