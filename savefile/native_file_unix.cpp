// The unix half of native_file.h. The system resolves every name itself, so that its own
// rules for links apply (the length of a chain, links planted in a shared folder); a save
// then finds out where the file it opened lies. It decides once how to save over it: by a
// replace where a new file can be all that the old one was, by a rewrite in place
// otherwise. Either way, success is reported only for bytes that the name leads to.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "savefile/file_error.h"
#include "savefile/file_progress.h"
#include "savefile/native_file.h"
#include "savefile/native_file_p.h"
#include "savefile/native_file_unix.h"

namespace pocken::native_file {

void Fail(FileStep step, int error) {
  FailFile(step, std::generic_category().message(error));
}

namespace {

namespace fs = std::filesystem;

// The reason given when, after a few attempts, the name still does not lead to the file
// that the save wrote.
constexpr const char* kMovedAway = "The file was moved or replaced by another program";

// How often an open asks again while another program's lease on the file is being broken.
constexpr auto kLeasePoll = std::chrono::milliseconds(50);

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

// Opens file as flags say without waiting on what is not a regular file: a FIFO, a socket or
// a device that is put at the name at any moment is refused at once with step's report, and
// only a regular file is used, with status its own. The open still waits, as a plain one
// does, for another program's lease on the file to be broken. Empty, with errno, where the
// system refuses the open.
Descriptor OpenRegular(const fs::path& file, int flags, FileStep step, struct stat& status) {
  Asking(FileCall::kOpen);
  Descriptor fd(::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  while (!fd && errno == EWOULDBLOCK) {
    Asking(FileCall::kLease);
    std::this_thread::sleep_for(kLeasePoll);
    fd = Descriptor(::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  }
  if (!fd && errno == ENXIO) FailFile(step, kNotRegular);  // a FIFO with no reader, a socket
  if (!fd) return fd;
  if (::fstat(fd.get(), &status) != 0) Fail(step);
  RefuseIrregular(status, step);
  const int open = ::fcntl(fd.get(), F_GETFL);
  if (open == -1 || ::fcntl(fd.get(), F_SETFL, open & ~O_NONBLOCK) != 0) Fail(step);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    Asking(FileCall::kWrite);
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

// A folder and the name of an entry in it. Where the system can hold the folder for search
// alone, a folder of mode 0300 takes new files too.
struct Place {
  Descriptor folder;
  fs::path name;

  explicit operator bool() const { return static_cast<bool>(folder); }
};

Place OpenFolderOf(const fs::path& folder, const fs::path& name) {
  Asking(FileCall::kOpen);
  return {Descriptor(OpenFolder(folder)), name};
}

// The place of the opened file among the candidates: the name itself, or where the
// system's links led. Empty where that cannot be told, or where the file has moved
// meanwhile.
Place Locate(const fs::path& file, int fd, const struct stat& opened) {
  const auto holds = [&](const Place& place) {
    struct stat entry {};
    return place &&
           ::fstatat(place.folder.get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
           Same(entry, opened);
  };
  Place place = OpenFolderOf(FolderOf(file), file.filename());
  if (holds(place)) return place;
  const fs::path real = PathOf(fd);
  if (real.empty()) return {};
  place = OpenFolderOf(real.parent_path(), real.filename());
  return holds(place) ? std::move(place) : Place{};
}

// Whether the name leads to the file that has the identity of written, which has a name.
bool NameLeadsTo(const fs::path& file, const struct stat& written) {
  struct stat named {};
  return ::stat(file.c_str(), &named) == 0 && Same(named, written) && named.st_nlink > 0;
}

bool NameLeadsTo(const fs::path& file, int fd) {
  struct stat opened {};
  return ::fstat(fd, &opened) == 0 && NameLeadsTo(file, opened);
}

// A temporary file in a folder; an unnamed one where the system can make it, which no crash
// can leave behind. It is locked from the start, so that a named one whose lock is free is
// known to be abandoned. A named one is removed again unless it was renamed over the target.
class Temporary {
 public:
  Temporary(int folder, mode_t mode) : folder_(folder), fd_(Made(folder, mode)) {
    // Where an unnamed file cannot be made (the file system may not know them), a named one
    // is tried, so that a failure reads as a plain create's would.
    for (int attempt = 0; !fd_ && attempt < 16; ++attempt) {
      name_ = FreshName();
      fd_ = Descriptor(
          ::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (!fd_ && errno != EEXIST) break;
    }
    if (!fd_) name_.clear();
    if (fd_) ::flock(fd_.get(), LOCK_EX | LOCK_NB);
  }
  ~Temporary() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return fd_.get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }

  // Gives the finished file the target's name, atomically; false with errno on failure.
  bool Publish(const fs::path& target) {
    if (name_.empty() && !LinkUnnamed(target)) return false;
    if (!name_.empty()) {
      if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) return false;
      name_.clear();
    }
    return true;
  }

  bool Close() { return fd_.Close(); }

 private:
  // A link cannot replace a file: a missing target is linked directly, an existing one
  // through a fresh name that is renamed over it at once.
  bool LinkUnnamed(const fs::path& target) {
    if (LinkUnnamedFile(fd_.get(), folder_, target)) return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
      name_ = FreshName();
      if (LinkUnnamedFile(fd_.get(), folder_, name_)) return true;
      if (errno != EEXIST) break;
    }
    name_.clear();
    return false;
  }

  static Descriptor Made(int folder, mode_t mode) {
    Asking(FileCall::kOpen);
    return Descriptor(OpenUnnamedFile(folder, mode));
  }

  int folder_;
  Descriptor fd_;
  fs::path name_;
};

// A save that was killed between the link of its temporary and the rename leaves the
// temporary under a fresh name, owned by whoever owned the file it was to replace. Such a
// regular file with one name whose lock is free belongs to no running save (each locks an
// unnamed temporary before it links it under a name, a named one right after creating it),
// and goes, whoever owns it: the lock, not the owner, tells a running save, and the system
// decides whether this user may remove it (not another user's from a sticky folder). One
// that may not be opened, or a folder that may not be read, is not looked at.
void RemoveAbandonedTemporaries(int folder) {
  DIR* entries = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsFreshName(entry->d_name)) continue;
    const Descriptor left(
        ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    struct stat named {};
    if (left && ::fstat(left.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_nlink == 1 && ::flock(left.get(), LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && Same(named, status)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// Whether successor has all that the old file has that a user can see: its owner and
// group, its extended attributes with the access list, its file flags and its mode. Tried
// on the private new file, whatever the system refuses means no.
bool Carries(int old, const struct stat& status, int successor) {
  struct stat made {};
  if (::fstat(successor, &made) != 0) return false;
  const bool owned = made.st_uid == status.st_uid && made.st_gid == status.st_gid;
  if (!owned && ::fchown(successor, status.st_uid, status.st_gid) != 0) return false;
  if (!CopyAttributes(old, successor) || !CopyFlags(old, successor) ||
      ::fchmod(successor, status.st_mode & 07777) != 0 || ::fstat(successor, &made) != 0) {
    return false;
  }
  return made.st_uid == status.st_uid && made.st_gid == status.st_gid &&
         (made.st_mode & 07777) == (status.st_mode & 07777);
}

// The decision, before any byte is written: where a file put in the old one's place would
// not be the same file, or could not get there, the save rewrites the old one in place.
bool ReplaceKeepsTheFile(const Place& place, int old, const struct stat& status) {
  struct stat folder {};
  if (!place || ::fstat(place.folder.get(), &folder) != 0) return false;
  const uid_t user = ::geteuid();
  const bool otherUsersStickyFolder = (folder.st_mode & S_ISVTX) != 0 && user != 0 &&
                                      user != status.st_uid && user != folder.st_uid;
  const bool cannotBeReplaced[] = {
      status.st_nlink != 1,                 // its other names would keep the old bytes
      IsMountPoint(old),                    // a bind-mounted file: the rename is refused
      KeepsEveryEntry(place.folder.get()),  // chattr +a: no entry may be renamed or removed
      otherUsersStickyFolder,               // only the file's or the folder's owner may rename
  };
  for (const bool refused : cannotBeReplaced) {
    if (refused) return false;
  }
  return true;
}

// Another program may change the old file while the temporary is written (chmod, setfacl, a
// new name): just before the rename, the decision is made again on what it is now, and the
// successor takes that.
bool StillCarries(const Place& place, int old, int successor) {
  struct stat now {};
  return ::fstat(old, &now) == 0 && ReplaceKeepsTheFile(place, old, now) &&
         Carries(old, now, successor);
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

// What the system could not confirm of contents that the name already leads to: the first
// failure after the point of no return, which no longer makes the save a failed one.
class Unconfirmed {
 public:
  void Note(bool done) {
    if (!done && error_ == 0) error_ = errno;
  }
  // The outcome of a save whose contents are in place: false where the name no longer leads
  // to them, and the save starts over; an error where the system failed to confirm them.
  bool Outcome(bool named) const {
    if (named && error_ != 0) Fail(FileStep::kConfirm, error_);
    return named;
  }

 private:
  int error_ = 0;
};

// The first way: the old file keeps all it is, and takes the new bytes. False where the
// name no longer leads to it when it is done.
bool RewriteInPlace(const fs::path& file, Descriptor& old, std::string_view bytes) {
  MakeRoomFor(old.get(), bytes.size());
  Asking(FileCall::kWrite);
  BeginningToChange();
  if (::lseek(old.get(), 0, SEEK_SET) != 0 || !WriteAll(old.get(), bytes)) {
    Fail(FileStep::kWrite);
  }
  // Every new byte is in place: a load reads the new contents, and an old tail that could
  // not be cut off lies after them, where a load ignores it.
  Unconfirmed unconfirmed;
  unconfirmed.Note(::ftruncate(old.get(), static_cast<off_t>(bytes.size())) == 0);
  Asking(FileCall::kFlush);
  unconfirmed.Note(::fsync(old.get()) == 0);
  const bool named = NameLeadsTo(file, old.get());
  unconfirmed.Note(old.Close());
  return unconfirmed.Outcome(named);
}

bool Flush(int fd) {
  Asking(FileCall::kFlush);
  return ::fsync(fd) == 0;
}

// Writes the new bytes into the temporary and syncs them. False with errno where the disk
// or the user's quota is full, which a rewrite within the old file's blocks may still fit;
// any other failure is the save's.
bool Fill(const Temporary& temporary, std::string_view bytes) {
  if (WriteAll(temporary.fd(), bytes) && Flush(temporary.fd())) return true;
  if (errno == ENOSPC || errno == EDQUOT) return false;
  Fail(FileStep::kWrite);
}

// The other way: the filled temporary in one rename in place. The rename must survive a
// power cut too (a file system that cannot sync a folder says EINVAL; one that may not be
// read cannot be synced). Nothing where the system refuses the rename; false where the name
// no longer leads to the new file when it is done.
std::optional<bool> Replace(const fs::path& file, Temporary& temporary, const Place& place) {
  struct stat written {};
  if (::fstat(temporary.fd(), &written) != 0) Fail(FileStep::kWrite);
  Asking(FileCall::kWrite);
  BeginningToChange();
  if (!temporary.Publish(place.name)) return std::nullopt;
  Unconfirmed unconfirmed;
  Asking(FileCall::kFlush);
  unconfirmed.Note(temporary.Close());
  const Descriptor folder(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  unconfirmed.Note(!folder || ::fsync(folder.get()) == 0 || errno == EINVAL);
  return unconfirmed.Outcome(NameLeadsTo(file, written));
}

// The replace of old, up to its end; nothing where the old file is to be rewritten in place
// instead: the decision says so, or the successor cannot be all that the old file is, or
// the disk has no room for it. The temporary is gone by then, and its blocks free.
std::optional<bool> ReplaceOver(const fs::path& file, int old, const struct stat& status,
                                const Place& place, std::string_view bytes) {
  if (!ReplaceKeepsTheFile(place, old, status)) return std::nullopt;
  RemoveAbandonedTemporaries(place.folder.get());
  // Private until it has all that the old file has.
  Temporary temporary(place.folder.get(), 0600);
  if (!temporary || !Carries(old, status, temporary.fd()) || !Fill(temporary, bytes) ||
      !StillCarries(place, old, temporary.fd())) {
    return std::nullopt;
  }
  // The old file stays locked until its successor has its name.
  return Replace(file, temporary, place);
}

// Removes a file that this save created, unless the save succeeds: a failed save through a
// dangling link leaves the link dangling, as it was.
class CreatedFile {
 public:
  CreatedFile(const Place& place, const struct stat& status) : place_(place), status_(status) {}
  ~CreatedFile() {
    struct stat entry {};
    if (place_ && !kept_ &&
        ::fstatat(place_.folder.get(), place_.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        Same(entry, status_)) {
      ::unlinkat(place_.folder.get(), place_.name.c_str(), 0);
    }
  }
  CreatedFile(const CreatedFile&) = delete;
  CreatedFile& operator=(const CreatedFile&) = delete;

  void Keep() { kept_ = true; }

 private:
  const Place& place_;
  struct stat status_;
  bool kept_ = false;
};

// Saves over the opened, locked file old, by the way the decision picks. False where the
// name no longer leads to old, or not to what was written.
bool SaveOver(const fs::path& file, Descriptor& old, const struct stat& status,
              std::string_view bytes) {
  if (!NameLeadsTo(file, status)) return false;
  const Place place = Locate(file, old.get(), status);
  if (const std::optional<bool> named = ReplaceOver(file, old.get(), status, place, bytes)) {
    return *named;
  }
  return RewriteInPlace(file, old, bytes);
}

// No file at the name: a new one, with the usual mode of a new file. False where the name
// does not lead to it when it is done.
bool CreateAnew(const fs::path& file, std::string_view bytes) {
  const Place place = OpenFolderOf(FolderOf(file), file.filename());
  if (!place) Fail(FileStep::kCreate);
  RemoveAbandonedTemporaries(place.folder.get());
  Temporary temporary(place.folder.get(), 0666);
  if (!temporary) Fail(FileStep::kCreate);
  if (!Fill(temporary, bytes)) Fail(FileStep::kWrite);
  const std::optional<bool> named = Replace(file, temporary, place);
  if (!named) Fail(FileStep::kCreate);
  return *named;
}

// A dangling link makes the system create the file it names, as it would for any program;
// that file is new and empty, and is saved over as any other. A save that fails removes it.
bool CreateThroughLink(const fs::path& file, std::string_view bytes) {
  struct stat status {};
  Descriptor created = OpenRegular(file, O_WRONLY | O_CREAT, FileStep::kCreate, status);
  if (!created) Fail(FileStep::kCreate);
  Lock(created.get(), FileStep::kCreate);
  const Place place = Locate(file, created.get(), status);
  CreatedFile undo(place, status);
  const bool named = SaveOver(file, created, status, bytes);
  undo.Keep();
  return named;
}

// One attempt; false where the name stopped leading to the file meanwhile (another
// program replaced, moved or removed it), and the save must start over.
bool SaveOnce(const fs::path& file, std::string_view bytes) {
  // Looked at first, as a load does: the same object gives the same reason, and the open
  // waits only as a plain one would (for another program's lease on the file).
  Asking(FileCall::kOpen);
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno != ENOENT) Fail(FileStep::kCreate);
    struct stat entry {};
    const bool link = ::lstat(file.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
    return link ? CreateThroughLink(file, bytes) : CreateAnew(file, bytes);
  }
  RefuseIrregular(status, FileStep::kCreate);

  // Opening it for writing asks what a plain create would ask: may it be written? Asked as
  // a create, so that the system's protection of shared sticky folders applies
  // (fs.protected_regular: no file planted there by another user). One removed since the
  // look is created, as a plain create would, and saved over.
  Descriptor old = OpenRegular(file, O_WRONLY | O_CREAT, FileStep::kCreate, status);
  if (!old && errno == ENOENT) return false;
  if (!old) Fail(FileStep::kCreate);
  Lock(old.get(), FileStep::kCreate);
  return SaveOver(file, old, status, bytes);
}

}  // namespace

void KeepFileSizeLimitAnError() {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool SyncToDisk(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0;
}

InputFile::InputFile(const fs::path& file) {
  // Looked at before it is opened, so that a device is not opened at all; what counts is
  // what was opened, as the name may be replaced in between.
  Asking(FileCall::kOpen);
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) Fail(FileStep::kOpen);
  RefuseIrregular(status, FileStep::kOpen);
  Descriptor fd = OpenRegular(file, O_RDONLY, FileStep::kOpen, status);
  if (!fd) Fail(FileStep::kOpen);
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
    Asking(FileCall::kRead);
    const ssize_t got = ::read(static_cast<int>(handle_), into + given, count - given);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(FileStep::kRead);
    if (got == 0) break;
    given += static_cast<std::size_t>(got);
  }
  return given;
}

void ReplaceContents(const fs::path& file, std::string_view bytes) {
  constexpr int kAttempts = 4;
  for (int attempt = 1; !SaveOnce(file, bytes); ++attempt) {
    if (attempt == kAttempts) FailFile(FileStep::kWrite, kMovedAway);
  }
}

}  // namespace pocken::native_file
