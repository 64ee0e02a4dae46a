#include "savefile/native_file_shared.h"

#include <random>
#include <string>

namespace pocken::native_file {

namespace fs = std::filesystem;

fs::path FreshName(const fs::path& target) {
  static std::random_device entropy;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of operator+.
  std::string suffix = ".";
  suffix += std::to_string(entropy());
  suffix += std::to_string(entropy());
  suffix += ".tmp";
  fs::path name = target;
  name += suffix;
  return name;
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace pocken::native_file
