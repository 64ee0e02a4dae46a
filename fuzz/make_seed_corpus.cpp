// Writes the seed corpus of the save-file fuzzer into the folder given as the only argument.
// Every seed is written by the program's own save routine, so the fuzzer starts from files
// the program really makes and mutates outward from them; the seeds of a damaged course's
// block are such a file with its block damaged in one way each.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/care_actions.h"
#include "model/disease_course.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "savefile/course_block.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/savefile/played_game.h"
#include "tests/support/files.h"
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

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// A saved game with its course, and what each seed does to the bytes of its block.
std::vector<std::pair<const char*, std::function<void(std::string& block)>>> CourseSeeds() {
  return {
      {"course.sav", [](std::string&) {}},
      {"course-flipped.sav", [](std::string& block) { block[block.size() / 2] ^= 0x04; }},
      {"course-cut.sav", [](std::string& block) { block.resize(block.size() - 3); }},
      {"course-header-cut.sav", [](std::string& block) { block.resize(kCourseHeaderSize - 2); }},
      {"course-later-version.sav", [](std::string& block) { block[4] = 2; }},
      {"course-foreign.sav", [](std::string& block) { block = "Notizen des Meisters"; }},
      {"course-tail.sav", [](std::string& block) { block += "old tail"; }},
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
    const test_support::PlayedGame played = test_support::PlayGame(8);
    for (const auto& [name, damage] : CourseSeeds()) {
      const fs::path file = folder / name;
      SaveGame(played.roster, played.course, file);
      const std::string bytes = test_support::ReadFile(file);
      const std::size_t game = static_cast<std::size_t>(EncodedSize(played.roster));
      std::string block = bytes.substr(game);
      damage(block);
      WriteBytes(file, bytes.substr(0, game) + block);
    }
    const test_support::PlayedGame longer = test_support::PlayGame(20, 300);
    SaveGame(longer.roster, longer.course, folder / "course-long-names.sav");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
