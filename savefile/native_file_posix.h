#pragma once

// What the POSIX half of native_file asks of the system under it beyond POSIX: Linux
// (native_file_linux.cpp) has all of it, the browser's file system
// (native_file_browser.cpp) none.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "savefile/file_error.h"

namespace pocken::native_file {

// Throws the FileFault of step with the system's text for error.
[[noreturn]] void Fail(FileStep step, int error = errno);

// Gives to the extended attributes of from, the access list among them. Returns false
// where the access list of from could not be carried over, the file system or the
// system's policy refusing it.
bool CopyAttributes(int from, int to);

// The mode of the file fd for a copy that does not have its access list: never granting
// more than the list did.
mode_t ModeWithoutAccessList(int fd, mode_t mode);

// Whether entries may be added to the folder but not renamed or removed (chattr +a).
bool KeepsEveryEntry(int folder);

// Reserves size bytes of disk for fd without changing its size or contents; false with
// errno when the disk cannot hold them. A file system that cannot reserve counts as able.
bool Reserve(int fd, std::size_t size);

}  // namespace pocken::native_file
