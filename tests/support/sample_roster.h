#pragma once

#include <iterator>
#include <string>
#include <string_view>

#include "model/roster.h"

namespace pocken::test_support {

// A roster whose file holds every kind of field: empty and non-empty names, markers,
// Windows-1252 bytes, both values of Anbehandelt, negative numbers and both counters.
inline Roster SampleRoster(std::string_view variant = "") {
  static constexpr std::string_view kNames[] = {"", "Tamberic", "Geheilt", "Boron", "\xC4rztin"};
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) {
    std::string name(kNames[n % std::size(kNames)]);
    if (!name.empty()) name += variant;
    roster.patients[n] = Patient{n, 30 - n, n % 16, name, n % 3 == 0};
  }
  roster.healedCount = 12;
  roster.deadCount = 7;
  return roster;
}

}  // namespace pocken::test_support
