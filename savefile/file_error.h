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

// A file call that failed, before the file's shown path is added to the message.
class FileFault : public std::runtime_error {
 public:
  FileFault(FileStep step, const std::string& reason) : std::runtime_error(reason), step_(step) {}
  FileStep step() const { return step_; }

 private:
  FileStep step_;
};

// Throws FileFault; the reason loses the trailing blanks, line breaks and full stops that
// would clash with the sentence around it.
[[noreturn]] void FailFile(FileStep step, std::string reason);

// `<step> "<shown path>". <reason>`
SaveFileError NamedError(FileStep step, std::string_view shownPath, std::string_view reason);

}  // namespace pocken
