// The POSIX half's calls that only Linux has: extended attributes with the access list
// among them, folder flags, reserved disk space.

#include <endian.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "savefile/native_file_posix.h"

namespace pocken::native_file {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// An extended attribute that the file system or the system's policy does not let us set.
bool Refused(int error) {
  return error == EPERM || error == EACCES || error == EOPNOTSUPP;
}

std::vector<std::string> AttributeNames(int fd) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0 && errno == EOPNOTSUPP) return {};
    if (size < 0) Fail(FileStep::kCreate);
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) Fail(FileStep::kCreate);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at = list.find('\0', at) + 1) {
      names.emplace_back(list.c_str() + at);
    }
    return names;
  }
}

// The value of an attribute; empty when it has none (any more).
std::string Attribute(int fd, const char* name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0 && (errno == ENODATA || errno == EOPNOTSUPP)) return {};
    if (size < 0) Fail(FileStep::kCreate);
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) Fail(FileStep::kCreate);
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
}

}  // namespace

bool CopyAttributes(int from, int to) {
  bool accessListKept = true;
  bool hadAccessList = false;
  for (const std::string& name : AttributeNames(from)) {
    const std::string value = Attribute(from, name.c_str());
    const bool isAccessList = name == kAccessList;
    hadAccessList = hadAccessList || isAccessList;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0) continue;
    if (!Refused(errno)) Fail(FileStep::kCreate);
    if (isAccessList) accessListKept = false;
  }
  // A folder's default list may have given the temporary one the old file did not have.
  if (!hadAccessList) ::fremovexattr(to, kAccessList);
  return accessListKept;
}

bool KeepsEveryEntry(int folder) {
  struct statx status {};
  return ::statx(folder, "", AT_EMPTY_PATH, 0, &status) == 0 &&
         (status.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// With an access list, the group bits of the mode are the list's mask, which may grant the
// owning group more than the list's own group entry does.
mode_t ModeWithoutAccessList(int fd, mode_t mode) {
  const std::string list = Attribute(fd, kAccessList);
  const std::size_t header = sizeof(posix_acl_xattr_header);
  const std::size_t size = sizeof(posix_acl_xattr_entry);
  for (std::size_t at = header; at + size <= list.size(); at += size) {
    posix_acl_xattr_entry entry{};
    std::memcpy(&entry, list.data() + at, size);
    if (le16toh(entry.e_tag) == ACL_GROUP_OBJ) {
      return static_cast<mode_t>((mode & ~mode_t{070}) | (le16toh(entry.e_perm) & 07) << 3);
    }
  }
  return mode;
}

bool Reserve(int fd, std::size_t size) {
  if (size == 0) return true;
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 ||
         errno == EOPNOTSUPP;
}

}  // namespace pocken::native_file
