#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "model/roster.h"

namespace pocken::testing {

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

// A roster whose file holds every kind of field: empty and non-empty names, markers,
// Windows-1252 bytes, both values of Anbehandelt, negative numbers and both counters.
inline Roster SampleRoster(std::string_view variant = "") {
  static constexpr std::string_view kNames[] = {"", "Tamberic", "Geheilt", "Boron", "\xC4rztin"};
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    std::string name(kNames[n % std::size(kNames)]);
    if (!name.empty()) name += variant;
    roster.Kranke[n] = TKranker{n, 30 - n, n % 16, name, n % 3 == 0};
  }
  roster.GeheiltZahl = 12;
  roster.TotZahl = 7;
  return roster;
}

}  // namespace pocken::testing
