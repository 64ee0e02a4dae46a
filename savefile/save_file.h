#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "model/course.h"
#include "model/roster.h"
#include "savefile/file_error.h"
#include "savefile/file_progress.h"
#include "savefile/save_format.h"

namespace pocken {

// The one save slot, in the current directory.
inline constexpr std::string_view kSaveFileName = "Test.sav";

// The largest save file that a load reads and a save writes: a load holds every name whole,
// so a larger file is refused before a byte of it is read. 64 MiB is fifteen times the
// largest file the window makes (137 names of 32767 bytes: 4,491,416 bytes), room for files
// edited elsewhere, and the window's undo budget: a game from any file that loads weighs
// about as much as all the steps that undo keeps, not gigabytes.
inline constexpr std::uint64_t kLargestSaveFile = std::uint64_t{64} << 20;

// Once at start-up, before the first save or load: a save beyond the process's file-size
// limit then fails with an error instead of ending the program, and in the browser the
// working folder becomes the page's persistent storage.
void PrepareSaving();

// Replaces file as a whole: a save that fails leaves the previous file as it was. A
// symbolic link is followed as the system follows it, and the file it leads to is replaced.
// A roster whose file would be larger than kLargestSaveFile is refused, as no load would
// read it. Where progress is given, the save reports to it, and stops with WalkedAway once
// the user walked away from it before it changed the file.
void SaveRoster(const Roster& roster, const std::filesystem::path& file = kSaveFileName,
                FileProgress* progress = nullptr);

// Replaces roster only when the whole file is valid; a file larger than kLargestSaveFile is
// refused before it is read. Where progress is given, the load reports to it, and stops with
// WalkedAway once the user walked away from it.
void LoadRoster(Roster& roster, const std::filesystem::path& file = kSaveFileName,
                FileProgress* progress = nullptr);

// Saves the game as SaveRoster does, byte for byte, followed by the block of its course, which
// belongs to that roster (std::invalid_argument otherwise). The block gives way, its oldest
// entries first, where the file would be larger than kLargestSaveFile.
void SaveGame(const Roster& roster, const Course& course,
              const std::filesystem::path& file = kSaveFileName, FileProgress* progress = nullptr);

// Loads the roster as LoadRoster does, failing as it fails, and the course of the block after
// it; the note says what became of the bytes after the counters.
SavedGame LoadGame(const std::filesystem::path& file = kSaveFileName,
                   FileProgress* progress = nullptr);

}  // namespace pocken
