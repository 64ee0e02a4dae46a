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

// A save whose new contents the name already leads to, the old ones gone, after which the
// system failed to confirm them (a sync or a close failed): the file may not survive a
// power cut, or hold more than the new contents' bytes.
class UnconfirmedSaveError : public SaveFileError {
 public:
  using SaveFileError::SaveFileError;
};

// What failed, in the words that begin the message; kConfirm is an UnconfirmedSaveError.
enum class FileStep { kCreate, kWrite, kOpen, kRead, kConfirm };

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

// Throws `<step> "<shown path>". <reason>`, or for kConfirm `File "<shown path>" was saved,
// but the system could not confirm it. <reason>`.
[[noreturn]] void FailNamed(FileStep step, std::string_view shownPath, std::string_view reason);

}  // namespace pocken
