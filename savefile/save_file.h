#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "model/roster.h"

namespace pocken {

// The one save slot, in the current directory.
inline constexpr std::string_view kSaveFileName = "Test.sav";

// A save or load that failed; the message names the file's full path and the reason.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces file as a whole: a save that fails leaves the previous file as it was.
void SaveRoster(const Roster& roster, const std::filesystem::path& file = kSaveFileName);

// Replaces roster only when the whole file is valid.
void LoadRoster(Roster& roster, const std::filesystem::path& file = kSaveFileName);

}  // namespace pocken
