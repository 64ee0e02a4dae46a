#include "savefile/native_file_p.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace pocken::native_file {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = ".pocken-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kDigits = 16;

}  // namespace

fs::path FreshName() {
  static std::random_device entropy;
  const std::uint64_t number = (std::uint64_t{entropy()} << 32) | entropy();
  std::string name(kPrefix);
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(number >> shift) & 15];
  name += kSuffix;
  return name;
}

bool IsFreshName(std::string_view name) {
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view digits = name.substr(kPrefix.size(), kDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace pocken::native_file
