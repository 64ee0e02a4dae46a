// The unix half's calls that only Linux has: a folder opened by O_PATH, unnamed files
// (O_TMPFILE) and their link, an open file's path under /proc, extended attributes with the
// access list among them, file and folder flags with the project id, mounts, reserved disk
// space.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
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

// The file flags that describe the file as it was set up: those a user may change, and
// btrfs's no-copy-on-write and no-compression, DAX and the project's inheritance, which a
// privileged user or a file system of its own sets. The others are the file system's own
// bookkeeping (extents, inline data), or the folder's that a new file there gets alike
// (encryption), or belong to files that cannot be written (verity).
constexpr int kCarriedFlags =
    FS_FL_USER_MODIFIABLE | FS_NOCOW_FL | FS_NOCOMP_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

// The carried flags of fd; none where the file system keeps no flags.
std::optional<int> UserFlags(int fd) {
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) return flags & kCarriedFlags;
  if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) return 0;
  return std::nullopt;
}

// XFS's flags that the file flags do not show, with their sizes; the others are the file
// system's own (preallocated space, the attributes' presence) or mirror the file flags.
constexpr std::uint32_t kCarriedExtendedFlags = FS_XFLAG_REALTIME | FS_XFLAG_EXTSIZE |
                                                FS_XFLAG_NODEFRAG | FS_XFLAG_FILESTREAM |
                                                FS_XFLAG_COWEXTSIZE;

// What FS_IOC_FSGETXATTR tells of a file that a new one need not have: its project (quota)
// id and XFS's own flags.
struct Project {
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  std::uint32_t extentSize = 0;
  std::uint32_t copyOnWriteExtentSize = 0;

  bool operator==(const Project&) const = default;
};

// The project of fd; the default where the file system tells none.
std::optional<Project> ProjectOf(int fd, fsxattr& attributes) {
  if (::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) != 0) {
    if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) return Project{};
    return std::nullopt;
  }
  return Project{attributes.fsx_projid, attributes.fsx_xflags & kCarriedExtendedFlags,
                 attributes.fsx_extsize, attributes.fsx_cowextsize};
}

std::optional<Project> ProjectOf(int fd) {
  fsxattr attributes{};
  return ProjectOf(fd, attributes);
}

bool CopyProject(int from, int to) {
  const std::optional<Project> wanted = ProjectOf(from);
  fsxattr attributes{};
  const std::optional<Project> has = ProjectOf(to, attributes);
  if (!wanted || !has) return false;
  if (*has == *wanted) return true;
  attributes.fsx_projid = wanted->id;
  attributes.fsx_xflags = (attributes.fsx_xflags & ~kCarriedExtendedFlags) | wanted->flags;
  attributes.fsx_extsize = wanted->extentSize;
  attributes.fsx_cowextsize = wanted->copyOnWriteExtentSize;
  return ::ioctl(to, FS_IOC_FSSETXATTR, &attributes) == 0 && ProjectOf(to) == wanted;
}

// The name under /proc for the file that fd is open on.
std::string SelfLink(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

bool CopyFileFlags(int from, int to) {
  const std::optional<int> wanted = UserFlags(from);
  if (!wanted) return false;
  int flags = 0;
  if (::ioctl(to, FS_IOC_GETFLAGS, &flags) != 0) return *wanted == 0;
  if ((flags & kCarriedFlags) == *wanted) return true;
  flags = (flags & ~kCarriedFlags) | *wanted;
  // Some file systems take a flag they do not keep: what counts is what it has afterwards.
  return ::ioctl(to, FS_IOC_SETFLAGS, &flags) == 0 && UserFlags(to) == wanted;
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
  return CopyFileFlags(from, to) && CopyProject(from, to);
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
