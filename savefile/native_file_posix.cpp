// The POSIX half of native_file.h. The system resolves every name itself, so that its own
// rules for links apply (the length of a chain, links planted in a shared folder); a save
// then finds out where the file it opened lies, and puts the new one in its place.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <string>
#include <system_error>
#include <utility>

#include "savefile/file_error.h"
#include "savefile/native_file.h"
#include "savefile/native_file_posix.h"
#include "savefile/native_file_shared.h"

namespace pocken::native_file {

void Fail(FileStep step, int error) {
  FailFile(step, std::generic_category().message(error));
}

namespace {

namespace fs = std::filesystem;

// Owns a file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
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
  int fd_ = -1;
};

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void RefuseIrregular(const struct stat& status, FileStep step) {
  if (S_ISDIR(status.st_mode)) Fail(step, EISDIR);
  if (!S_ISREG(status.st_mode)) FailFile(step, kNotRegular);
}

// While one program of ours uses the file, another fails at once, as Windows' share mode
// makes it. A file system that cannot lock (some network ones) lets the command go on, as
// any other program would.
void Lock(int fd, FileStep step) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) Fail(step);
}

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

// A folder and the name of an entry in it.
struct Place {
  Descriptor folder;
  fs::path name;

  explicit operator bool() const { return static_cast<bool>(folder); }
};

Place OpenFolderOf(const fs::path& folder, const fs::path& name) {
  return {Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), name};
}

// The place of the opened file among the candidates: the name itself, or where the
// system's links led (Linux tells it under /proc). Empty where that cannot be told, or
// where the file has moved meanwhile.
Place Locate(const fs::path& file, int fd, const struct stat& opened) {
  const auto holds = [&](const Place& place) {
    struct stat entry {};
    return place &&
           ::fstatat(place.folder.get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
           Same(entry, opened);
  };
  Place place = OpenFolderOf(FolderOf(file), file.filename());
  if (holds(place)) return place;
  char target[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(self.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return {};
  const fs::path real(std::string(target, static_cast<std::size_t>(length)));
  place = OpenFolderOf(real.parent_path(), real.filename());
  return holds(place) ? std::move(place) : Place{};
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

// Only root may give a file away; others may keep a group they are in.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (errno != EPERM) Fail(FileStep::kCreate);
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
    Fail(FileStep::kCreate);
  }
}

// Where the file system keeps no modes (FAT, some network and FUSE ones), the temporary
// keeps the private one it was made with, as long as that grants no more than mode.
void KeepMode(int fd, mode_t mode) {
  if (::fchmod(fd, mode & 07777) == 0) return;
  const int refused = errno;
  struct stat made {};
  if ((refused != EPERM && refused != EOPNOTSUPP) || ::fstat(fd, &made) != 0 ||
      (made.st_mode & 07777 & ~mode) != 0) {
    Fail(FileStep::kCreate, refused);
  }
}

// The saved file belongs to whom the old one belonged and grants what it granted.
void KeepAccess(int from, const struct stat& old, int to) {
  KeepOwner(to, old);
  const bool accessListKept = CopyAttributes(from, to);
  KeepMode(to, accessListKept ? old.st_mode : ModeWithoutAccessList(from, old.st_mode));
}

// Before the first byte of the old file changes, the rewrite makes sure it can finish:
// the new size within the process's file-size limit, and the disk space reserved beside
// the old bytes (the size kept). A file system that cannot reserve goes on without.
void MakeRoomFor(int fd, std::size_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    Fail(FileStep::kWrite, EFBIG);
  }
  if (!Reserve(fd, size)) Fail(FileStep::kWrite);
}

// Where no replace can be done, the file is rewritten in place, as a plain create would.
void RewriteInPlace(Descriptor& file, std::string_view bytes) {
  MakeRoomFor(file.get(), bytes.size());
  const bool written = ::lseek(file.get(), 0, SEEK_SET) == 0 && WriteAll(file.get(), bytes) &&
                       ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 &&
                       ::fsync(file.get()) == 0;
  if (!written) Fail(FileStep::kWrite);
  if (!file.Close()) Fail(FileStep::kWrite);
}

// Writes the temporary and gives it its name in place; the rename itself must survive a
// power cut too (a file system that cannot sync a folder says EINVAL).
void Finish(Temporary& temporary, const Place& place, std::string_view bytes) {
  if (!WriteAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0) Fail(FileStep::kWrite);
  if (!temporary.Publish(place.name)) Fail(FileStep::kCreate);
  if (::fsync(place.folder.get()) != 0 && errno != EINVAL) Fail(FileStep::kWrite);
}

// No file by that name: a new one, with the usual mode of a new file. A dangling link makes
// the system create the file it names, as it would for any program; that file is new and
// empty, so it is filled in place.
void CreateAnew(const fs::path& file, std::string_view bytes) {
  struct stat entry {};
  if (::lstat(file.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    Descriptor created(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!created) Fail(FileStep::kCreate);
    if (::fstat(created.get(), &entry) != 0) Fail(FileStep::kCreate);
    RefuseIrregular(entry, FileStep::kCreate);
    Lock(created.get(), FileStep::kCreate);
    return RewriteInPlace(created, bytes);
  }
  const Place place = OpenFolderOf(FolderOf(file), file.filename());
  if (!place) Fail(FileStep::kCreate);
  Temporary temporary(place.folder.get(), place.name, 0666);
  if (!temporary) Fail(FileStep::kCreate);
  Finish(temporary, place, bytes);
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
  Lock(fd.get(), FileStep::kOpen);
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
  // Looked at first, as a load does: the same object gives the same reason.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno != ENOENT) Fail(FileStep::kCreate);
    return CreateAnew(file, bytes);
  }
  RefuseIrregular(status, FileStep::kCreate);

  // Opening it for writing asks what a plain create would ask: may it be written?
  Descriptor old(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!old) Fail(FileStep::kCreate);
  if (::fstat(old.get(), &status) != 0) Fail(FileStep::kCreate);
  RefuseIrregular(status, FileStep::kCreate);
  Lock(old.get(), FileStep::kCreate);

  // Where the replace cannot be done (the place unknown, a folder that takes no temporary
  // or keeps every entry it gets), the file is rewritten in place.
  const Place place = Locate(file, old.get(), status);
  if (!place || KeepsEveryEntry(place.folder.get())) return RewriteInPlace(old, bytes);
  // Private until it has the old file's owner, attributes and mode.
  Temporary temporary(place.folder.get(), place.name, 0600);
  if (!temporary && (errno == EACCES || errno == EPERM)) return RewriteInPlace(old, bytes);
  if (!temporary) Fail(FileStep::kCreate);
  KeepAccess(old.get(), status, temporary.fd());
  // The old file stays locked until its successor has its name.
  Finish(temporary, place, bytes);
}

}  // namespace pocken::native_file
