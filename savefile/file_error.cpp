#include "savefile/file_error.h"

namespace pocken {
namespace {

const char* Action(FileStep step) {
  switch (step) {
    case FileStep::kCreate:
      return "Cannot create file";
    case FileStep::kWrite:
      return "Cannot write file";
    case FileStep::kOpen:
      return "Cannot open file";
    case FileStep::kRead:
      return "Cannot read file";
    case FileStep::kConfirm:
      return "File";
  }
  return "Cannot use file";
}

}  // namespace

void FailFile(FileStep step, std::string reason) {
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r' ||
                             reason.back() == '\n' || reason.back() == '.')) {
    reason.pop_back();
  }
  throw FileFault(step, reason);
}

void FailNamed(FileStep step, std::string_view shownPath, std::string_view reason) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of operator+.
  std::string message = Action(step);
  message += " \"";
  message += shownPath;
  message +=
      step == FileStep::kConfirm ? "\" was saved, but the system could not confirm it. " : "\". ";
  message += reason;
  if (step == FileStep::kConfirm) throw UnconfirmedSaveError(message);
  throw SaveFileError(message);
}

}  // namespace pocken
