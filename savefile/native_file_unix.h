#pragma once

// What the unix half of native_file asks of the system under it beyond POSIX: a folder
// held for search alone, unnamed temporary files and their link into a folder, the path of
// an open file, extended attributes with the access list, file and folder flags, mounts and
// reserved disk space. Linux (native_file_linux.cpp) has all of it; the browser's file
// system (native_file_wasm.cpp) has the path of an open file, and none of the rest.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>

#include "savefile/file_error.h"

namespace pocken::native_file {

// Throws the FileFault of step with the system's text for error.
[[noreturn]] void Fail(FileStep step, int error = errno);

// Opens folder to name entries in it, for which search permission suffices where the
// system allows; -1 with errno on failure.
int OpenFolder(const std::filesystem::path& folder);

// Where the open file fd lies, its links resolved; empty where the system cannot tell.
std::filesystem::path PathOf(int fd);

// A new file in folder that has no name, for writing, which no crash can leave behind; -1
// where it cannot be made.
int OpenUnnamedFile(int folder, mode_t mode);

// Gives the file of OpenUnnamedFile the name as in folder; false with errno on failure,
// EEXIST where the name is taken.
bool LinkUnnamedFile(int fd, int folder, const std::filesystem::path& as);

// Gives to the extended attributes of from, the access list among them, and nothing
// else: false where any of them could not be set (the file system or the system's policy
// refusing it, an owner in the list that this user namespace does not map).
bool CopyAttributes(int from, int to);

// Gives to the file flags of from that describe the file (chattr +d, btrfs's +C and the
// like) and its project id with XFS's own flags (xfs_io chproj, extsize); false where the
// file system or the system's policy refuses one of them.
bool CopyFlags(int from, int to);

// Whether entries may be added to the folder but not renamed or removed (chattr +a).
bool KeepsEveryEntry(int folder);

// Whether the file fd is itself mounted (a bind-mounted file), which no rename can replace.
bool IsMountPoint(int fd);

// Reserves size bytes of disk for fd without changing its size or contents; false with
// errno when the disk cannot hold them. A file system that cannot reserve counts as able.
bool Reserve(int fd, std::size_t size);

}  // namespace pocken::native_file
