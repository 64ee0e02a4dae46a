#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pocken::platform {

// The only place with calls that differ between POSIX and Windows. Failures leave the
// reason in errno.

std::FILE* OpenForReading(const std::filesystem::path& file);

// The size of the open file, or false; asking the handle, not the name, keeps a concurrent
// replacement of the name out of the answer.
bool SizeOf(std::FILE* file, std::uint64_t& size);

// Creates file for writing; fails if anything of that name exists.
std::FILE* CreateNew(const std::filesystem::path& file);

// Pushes what was written to file down to the disk.
bool SyncToDisk(std::FILE* file);

// Makes a rename inside directory survive a power cut, where the system allows it.
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace pocken::platform
