#pragma once

// What the POSIX and the Windows half of native_file have in common.

#include <filesystem>

namespace pocken::native_file {

// The reason given for a FIFO, a socket or a device where a save file should be.
inline constexpr const char* kNotRegular = "Not a regular file";

// A name beside target that no other save picks, for a temporary file.
std::filesystem::path FreshName(const std::filesystem::path& target);

// The folder that holds file; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace pocken::native_file
