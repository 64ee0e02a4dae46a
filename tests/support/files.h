#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace pocken::test_support {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in directory, so a test can see that a failed save left no temporary behind.
inline std::set<std::string> EntriesOf(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// from and links − 1 more symbolic links ("link2", "link3", ...) in a chain whose last names
// target: links links in all.
inline void ChainOfLinks(const std::filesystem::path& from, int links,
                         const std::filesystem::path& target) {
  const auto name = [](int n) { return "link" + std::to_string(n); };
  for (int n = links; n >= 2; --n) {
    std::filesystem::create_symlink(n == links ? target : std::filesystem::path(name(n + 1)),
                                    name(n));
  }
  std::filesystem::create_symlink(links == 1 ? target : std::filesystem::path(name(2)), from);
}

}  // namespace pocken::test_support
