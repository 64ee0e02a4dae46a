#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pocken {

// A save or load that failed; the message names the file's full path and the reason.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What failed, in the words that begin the message.
enum class FileStep { kCreate, kWrite, kOpen, kRead };

// Throws SaveFileError with `<step> "<shown path>". <reason>`; the reason loses the
// trailing blanks, line breaks and full stops that would clash with the sentence around it.
[[noreturn]] void FailFile(FileStep step, std::string_view shownPath, std::string reason);

}  // namespace pocken
