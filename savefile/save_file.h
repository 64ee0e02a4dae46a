#pragma once

#include <filesystem>
#include <string_view>

#include "model/roster.h"
#include "savefile/file_error.h"

namespace pocken {

// The one save slot, in the current directory.
inline constexpr std::string_view kSaveFileName = "Test.sav";

// Once at start-up, before the first save or load: a save beyond the process's file-size
// limit then fails with an error instead of ending the program, and in the browser the
// working folder becomes the page's persistent storage.
void PrepareSaving();

// Replaces file as a whole: a save that fails leaves the previous file as it was. A
// symbolic link is followed as the system follows it, and the file it leads to is replaced.
void SaveRoster(const Roster& roster, const std::filesystem::path& file = kSaveFileName);

// Replaces roster only when the whole file is valid.
void LoadRoster(Roster& roster, const std::filesystem::path& file = kSaveFileName);

}  // namespace pocken
