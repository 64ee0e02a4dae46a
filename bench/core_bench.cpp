#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/tended_outbreak.h"
#include "model/care_actions.h"
#include "model/course.h"
#include "model/disease_course.h"
#include "model/game.h"
#include "model/random_source.h"
#include "model/roster.h"
#include "model/status_pass.h"
#include "savefile/native_file.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/whole_treatment.h"

namespace pocken::bench {
namespace {

namespace fs = std::filesystem;

// Every patient has reached day 14 after this many days, so every later day draws nothing.
constexpr int kDaysPerOutbreak = 10;

ClockSeededRandom& Generator() {
  static ClockSeededRandom random = [] {
    ClockSeededRandom seeded;
    seeded.Randomize();
    return seeded;
  }();
  return random;
}

Roster FreshOutbreak() {
  Roster roster;
  ResetOutbreak(roster, Generator());
  return roster;
}

// A directory of its own for the files of one run, removed at exit.
const fs::path& Scratch() {
  struct Directory {
    fs::path path;
    Directory() {
      std::random_device entropy;
      path = fs::temp_directory_path() / ("pocken-bench-" + std::to_string(entropy()));
      fs::create_directory(path);
    }
    ~Directory() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Directory directory;
  return directory.path;
}

void BM_Reset(benchmark::State& state) {
  Roster roster;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    ResetOutbreak(roster, Generator());
    benchmark::DoNotOptimize(roster);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Reset);

void BM_AdvanceDay(benchmark::State& state) {
  Roster roster = FreshOutbreak();
  int days = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    if (++days > kDaysPerOutbreak) {
      state.PauseTiming();
      ResetOutbreak(roster, Generator());
      days = 1;
      state.ResumeTiming();
    }
    AdvanceDay(roster, Generator());
    benchmark::DoNotOptimize(roster);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_AdvanceDay);

void BM_StatusPass(benchmark::State& state) {
  Roster roster = TendedOutbreak(Generator());
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(StatusPass(roster));
  ReportAllocations(state, before);
}
BENCHMARK(BM_StatusPass);

// Floor of the status pass: every field of the 137 records read once.
void BM_StatusPassFloor(benchmark::State& state) {
  Roster roster = TendedOutbreak(Generator());
  for (auto _ : state) {
    benchmark::DoNotOptimize(roster);
    std::int64_t sum = 0;
    for (const Patient& patient : roster.patients) {
      sum += patient.id + patient.lifePoints + patient.dayOfIllness +
             static_cast<std::int64_t>(patient.healer.size()) + patient.treated;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StatusPassFloor);

// Both groups each time: a third of the healer's patients are made first-timers again.
void BM_Treat(benchmark::State& state) {
  Roster roster = TendedOutbreak(Generator());
  const std::string healer = "Tamberic";
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(test_support::TreatWith(roster, healer, 3, 3));
    for (int n = 1; n <= kPatientCount; n += 9) roster.patients[n].treated = false;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Treat);

// Ten states of a tended outbreak a day apart, on which each command below runs in turn. Elvane
// has patients treated before and patients never treated.
const std::vector<Game>& OutbreakDays() {
  static const std::vector<Game> days = [] {
    auto random = std::make_unique<ClockSeededRandom>(Generator());
    Roster roster = TendedOutbreak(*random);
    Game game(std::move(roster), std::move(random));
    game.TreatFirstTimers("Elvane", 2);
    for (int n = 2; n <= kPatientCount; n += 4) game.AssignHealer(n, "Elvane");
    std::vector<Game> states;
    for (int day = 0; day < kDaysPerOutbreak; ++day) {
      states.push_back(game);
      game.NextDay();
    }
    return states;
  }();
  return days;
}

// A command as the window runs it: the game is copied for the undo step, then changed.
template <typename Run>
void BM_Command(benchmark::State& state, Run run) {
  const auto& days = OutbreakDays();
  std::size_t day = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    Game game = days[day];
    run(game);
    benchmark::DoNotOptimize(game);
    day = (day + 1) % days.size();
  }
  ReportAllocations(state, before);
}

// What keeping the course adds to a command: its entry from the rosters before and after it,
// its record in a course of kCourseEntries entries, and the copy of the course that the undo
// step keeps.
constexpr int kCourseEntries = 10000;

Course LongCourse(const Roster& roster) {
  Course course(roster);
  for (int n = 0; n < kCourseEntries; ++n) {
    course.Record(n % 10 == 0 ? NextDayEntry(roster, roster)
                              : HealerEntry(roster, roster, 1 + n % kPatientCount, "Tamberic"),
                  roster);
  }
  return course;
}

template <typename Run, typename Entry>
void BM_CommandCourse(benchmark::State& state, Run run, Entry entry) {
  const auto& days = OutbreakDays();
  std::vector<Roster> after;
  for (Game game : days) {
    run(game);
    after.push_back(game.roster());
  }
  const Course start = LongCourse(days[0].roster());
  Course course = start;
  std::size_t day = 0;
  int recorded = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    course.Record(entry(days[day].roster(), after[day]), after[day]);
    const Course step = course;
    benchmark::DoNotOptimize(step);
    day = (day + 1) % days.size();
    // Back to the start now and then, so that the course does not grow without end.
    if (++recorded == kCourseEntries) {
      state.PauseTiming();
      course = start;
      recorded = 0;
      state.ResumeTiming();
    }
  }
  ReportAllocations(state, before);
}

// The entry alone, of the part above: the rest is the record and the copy.
template <typename Run, typename Entry>
void BM_CommandEntry(benchmark::State& state, Run run, Entry entry) {
  const auto& days = OutbreakDays();
  std::vector<Roster> after;
  for (Game game : days) {
    run(game);
    after.push_back(game.roster());
  }
  std::size_t day = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(entry(days[day].roster(), after[day]));
    day = (day + 1) % days.size();
  }
  ReportAllocations(state, before);
}

const auto kNextDay = [](Game& game) { game.NextDay(); };
const auto kNextDayEntry = [](const Roster& before, const Roster& after) {
  return NextDayEntry(before, after);
};
BENCHMARK_CAPTURE(BM_Command, NextDay, kNextDay);
BENCHMARK_CAPTURE(BM_CommandCourse, NextDay, kNextDay, kNextDayEntry);
BENCHMARK_CAPTURE(BM_CommandEntry, NextDay, kNextDay, kNextDayEntry);

const auto kAssign = [](Game& game) { game.AssignHealer(7, "Quintorin"); };
const auto kAssignEntry = [](const Roster& before, const Roster& after) {
  return HealerEntry(before, after, 7, "Quintorin");
};
BENCHMARK_CAPTURE(BM_Command, AssignHealer, kAssign);
BENCHMARK_CAPTURE(BM_CommandCourse, AssignHealer, kAssign, kAssignEntry);
BENCHMARK_CAPTURE(BM_CommandEntry, AssignHealer, kAssign, kAssignEntry);

const auto kTreat = [](Game& game) {
  game.TreatFollowUps("Elvane", 3);
  game.TreatFirstTimers("Elvane", 4);
};
const auto kTreatEntry = [](const Roster& before, const Roster& after) {
  return TreatEntry(before, after, "Elvane", 3, 4);
};
BENCHMARK_CAPTURE(BM_Command, Treat, kTreat);
BENCHMARK_CAPTURE(BM_CommandCourse, Treat, kTreat, kTreatEntry);
BENCHMARK_CAPTURE(BM_CommandEntry, Treat, kTreat, kTreatEntry);

const auto kSpecialEffect = [](Game& game) { game.AddLifePoints(9, 5); };
const auto kSpecialEffectEntry = [](const Roster& before, const Roster& after) {
  return SpecialEffectEntry(before, after, 9, 5);
};
BENCHMARK_CAPTURE(BM_Command, SpecialEffect, kSpecialEffect);
BENCHMARK_CAPTURE(BM_CommandCourse, SpecialEffect, kSpecialEffect, kSpecialEffectEntry);
BENCHMARK_CAPTURE(BM_CommandEntry, SpecialEffect, kSpecialEffect, kSpecialEffectEntry);

// The copy that an undo step keeps, of a course of kCourseEntries entries.
void BM_CourseCopy(benchmark::State& state) {
  const Course course = LongCourse(OutbreakDays()[0].roster());
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    const Course step = course;
    benchmark::DoNotOptimize(step);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_CourseCopy);

// The window's test whether a command changed the game, where it did not: every field compared.
void BM_GameUnchanged(benchmark::State& state) {
  const Game game = OutbreakDays()[3];
  const Game copy = game;
  for (auto _ : state) benchmark::DoNotOptimize(copy == game);
}
BENCHMARK(BM_GameUnchanged);

// The bytes of a game with a course of kCourseEntries entries, and their reading, in memory.
void BM_EncodeGameWithCourse(benchmark::State& state) {
  const Game& game = OutbreakDays()[0];
  const Course course = LongCourse(game.roster());
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeGame(game.roster(), course, kLargestSaveFile));
  }
}
BENCHMARK(BM_EncodeGameWithCourse)->Unit(benchmark::kMicrosecond);

void BM_DecodeGameWithCourse(benchmark::State& state) {
  const Game& game = OutbreakDays()[0];
  const std::string bytes = EncodeGame(game.roster(), LongCourse(game.roster()), kLargestSaveFile);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeGame(bytes));
}
BENCHMARK(BM_DecodeGameWithCourse)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  const Roster roster = FreshOutbreak();
  const fs::path file = Scratch() / std::string(kSaveFileName);
  // Right after a reset no patient has a healer, so the file has the floor's 2337 bytes.
  if (EncodeRoster(roster).size() != kEmptyRosterFileSize) {
    state.SkipWithError("the roster does not make a file of the floor's size");
    return;
  }
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) SaveRoster(roster, file);
  ReportAllocations(state, before);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
  Roster roster = FreshOutbreak();
  const fs::path file = Scratch() / std::string(kSaveFileName);
  SaveRoster(roster, file);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) LoadRoster(roster, file);
  ReportAllocations(state, before);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Writes bytes to file in one call to the C library; synced, it also waits until the disk
// holds them.
bool WriteInOneCall(const std::string& file, const std::string& bytes, bool synced) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (synced) written = written && std::fflush(out) == 0 && native_file::SyncToDisk(out);
  return std::fclose(out) == 0 && written;
}

void MeasureSaveFloor(benchmark::State& state, bool synced) {
  const std::string bytes(kEmptyRosterFileSize, '\0');
  const std::string file = (Scratch() / "floor.sav").string();
  for (auto _ : state) {
    if (!WriteInOneCall(file, bytes, synced)) {
      state.SkipWithError("cannot write the floor file");
      break;
    }
  }
}

// Floors of save and load: the same number of bytes in one call to the C library.
void BM_SaveFloor(benchmark::State& state) {
  MeasureSaveFloor(state, false);
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Not a floor but the reason for the save's ratio: a save waits until the disk holds the file,
// and then its directory, so that a crash leaves the old file or the new one, never a torn
// one. This is the save's floor with the first of those waits.
void BM_SaveFloorSynced(benchmark::State& state) {
  MeasureSaveFloor(state, true);
}
BENCHMARK(BM_SaveFloorSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoadFloor(benchmark::State& state) {
  std::string bytes(kEmptyRosterFileSize, '\0');
  const std::string file = (Scratch() / "floor.sav").string();
  if (!WriteInOneCall(file, bytes, false)) {
    state.SkipWithError("cannot write the floor file");
    return;
  }
  for (auto _ : state) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) {
      state.SkipWithError("cannot read the floor file");
    }
    if (in != nullptr) std::fclose(in);
    if (state.error_occurred()) break;
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace pocken::bench
