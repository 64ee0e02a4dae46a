// The unix half's calls that only Linux has: a folder opened by O_PATH, unnamed files
// (O_TMPFILE) and their link, an open file's path under /proc, extended attributes with the
// access list among them, file and folder flags, mounts, reserved disk space.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "savefile/native_file_unix.h"

namespace pocken::native_file {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccessList = "system.posix_acl_access";

// The names of the attributes of fd; none where the file system has none.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0 && errno == EOPNOTSUPP) return std::vector<std::string>{};
    if (size < 0) return std::nullopt;
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return std::nullopt;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at = list.find('\0', at) + 1) {
      names.emplace_back(list.c_str() + at);
    }
    return names;
  }
}

std::optional<std::string> Attribute(int fd, const char* name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
}

// The flags of fd that a user may change; none where the file system keeps no flags.
std::optional<int> UserFlags(int fd) {
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) return flags & FS_FL_USER_MODIFIABLE;
  if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) return 0;
  return std::nullopt;
}

// The name under /proc for the file that fd is open on.
std::string SelfLink(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

int OpenFolder(const fs::path& folder) {
  return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

fs::path PathOf(int fd) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(SelfLink(fd).c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return {};
  return std::string(target, static_cast<std::size_t>(length));
}

int OpenUnnamedFile(int folder, mode_t mode) {
  return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool LinkUnnamedFile(int fd, int folder, const fs::path& as) {
  if (::linkat(AT_FDCWD, SelfLink(fd).c_str(), folder, as.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Without /proc, a privileged process can still link the file by its descriptor.
  if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return false;
  return ::linkat(fd, "", folder, as.c_str(), AT_EMPTY_PATH) == 0;
}

bool CopyAttributes(int from, int to) {
  const auto names = AttributeNames(from);
  if (!names) return false;
  bool hadAccessList = false;
  for (const std::string& name : *names) {
    const auto value = Attribute(from, name.c_str());
    if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
      return false;
    }
    hadAccessList = hadAccessList || name == kAccessList;
  }
  // A folder's default list may have given the new file one that the old file did not have.
  return hadAccessList || ::fremovexattr(to, kAccessList) == 0 || errno == ENODATA ||
         errno == EOPNOTSUPP;
}

bool CopyFlags(int from, int to) {
  const std::optional<int> wanted = UserFlags(from);
  if (!wanted) return false;
  int flags = 0;
  if (::ioctl(to, FS_IOC_GETFLAGS, &flags) != 0) return *wanted == 0;
  if ((flags & FS_FL_USER_MODIFIABLE) == *wanted) return true;
  flags = (flags & ~FS_FL_USER_MODIFIABLE) | *wanted;
  // Some file systems take a flag they do not keep: what counts is what it has afterwards.
  return ::ioctl(to, FS_IOC_SETFLAGS, &flags) == 0 && UserFlags(to) == wanted;
}

bool KeepsEveryEntry(int folder) {
  struct statx status {};
  return ::statx(folder, "", AT_EMPTY_PATH, 0, &status) == 0 &&
         (status.stx_attributes & STATX_ATTR_APPEND) != 0;
}

bool IsMountPoint(int fd) {
  struct statx status {};
  return ::statx(fd, "", AT_EMPTY_PATH, 0, &status) == 0 &&
         (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

bool Reserve(int fd, std::size_t size) {
  if (size == 0) return true;
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 ||
         errno == EOPNOTSUPP;
}

}  // namespace pocken::native_file
