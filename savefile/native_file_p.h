#pragma once

// What the unix and the Windows half of native_file have in common (native_file.cpp);
// not for its callers.

#include <filesystem>
#include <string_view>

namespace pocken::native_file {

// The reason given for a FIFO, a socket or a device where a save file should be.
inline constexpr const char* kNotRegular = "Not a regular file";

// A name for a temporary file that no other save picks. Its length is fixed, whatever the
// name of the file it replaces, so that it always fits within the system's name limit.
std::filesystem::path FreshName();

// Whether name has the form of FreshName's names.
bool IsFreshName(std::string_view name);

// The folder that holds file; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace pocken::native_file
