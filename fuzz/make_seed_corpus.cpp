// Writes the seed corpus of the save-file fuzzer into the folder given as the only argument.
// Every seed is written by the program's own save routine, so the fuzzer starts from files
// the program really makes and mutates outward from them.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "savefile/save_file.h"
#include "tests/support/scripted_random.h"
#include "tests/support/whole_treatment.h"

namespace {

using namespace pocken;
namespace fs = std::filesystem;

// Walks through every possible draw in turn, so a reset fills each cohort's whole range.
test_support::ScriptedRandom CountingRandom() {
  return test_support::ScriptedRandom([draws = std::uint32_t{0}](std::int32_t n) mutable {
    return static_cast<std::int32_t>(draws++ % static_cast<std::uint32_t>(n));
  });
}

Roster ResetRoster() {
  test_support::ScriptedRandom random = CountingRandom();
  Roster roster;
  ResetOutbreak(roster, random);
  return roster;
}

// Two weeks of an outbreak: healers, treated patients and both status markers.
Roster RunningRoster() {
  test_support::ScriptedRandom random = CountingRandom();
  Roster roster;
  ResetOutbreak(roster, random);
  for (int n = 1; n <= kPatientCount; n += 3) {
    AssignHealer(roster, n, n % 2 ? "Tamberic" : "Elvane");
  }
  for (int day = 0; day < 14; ++day) {
    test_support::TreatWith(roster, "Tamberic", 4, 9);
    AdvanceDay(roster, random);
    StatusPass(roster);
  }
  return roster;
}

Roster LongNames() {
  Roster roster = ResetRoster();
  roster.patients[1].healer.assign(1000, 'T');
  roster.patients[68].healer.assign(255, 'e');
  roster.patients[kPatientCount].healer.assign(3000, 'x');
  return roster;
}

// Windows-1252 texts: umlauts, the euro sign, 0xFF, every byte once, and an inner zero byte.
Roster Windows1252Names() {
  Roster roster = ResetRoster();
  roster.patients[1].healer = "\xC4rztin G\xFCnther";
  roster.patients[2].healer = "\x80";
  roster.patients[3].healer = "\xFF";
  roster.patients[4].healer = std::string("vor\0nach", 8);
  std::string everyByte;
  for (int byte = 1; byte <= 0xFF; ++byte) everyByte.push_back(static_cast<char>(byte));
  roster.patients[kPatientCount].healer = everyByte;
  return roster;
}

Roster EveryIntegerAt(std::int32_t value, bool treated) {
  Roster roster;
  for (Patient& patient : roster.patients) {
    patient = Patient{value, value, value, std::string(kHealedMark), treated};
  }
  roster.healedCount = value;
  roster.deadCount = value;
  return roster;
}

std::vector<std::pair<const char*, Roster>> Seeds() {
  return {
      {"empty.sav", Roster{}},
      {"reset.sav", ResetRoster()},
      {"running.sav", RunningRoster()},
      {"long-names.sav", LongNames()},
      {"windows-1252.sav", Windows1252Names()},
      {"int32-min.sav", EveryIntegerAt(std::numeric_limits<std::int32_t>::min(), false)},
      {"int32-max.sav", EveryIntegerAt(std::numeric_limits<std::int32_t>::max(), true)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    for (const auto& [name, roster] : Seeds()) SaveRoster(roster, folder / name);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
