// Two processes save and load the same "Test.sav" over and over. Because a save replaces the
// file as a whole, every load must see one of the saved rosters complete, never a file that
// is half written.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "savefile/save_file.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/sample_roster.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

constexpr int kRounds = 300;

// Two rosters of very different sizes, so that a torn file cannot pass for either.
const Roster& Small() {
  static const Roster roster = test_support::SampleRoster();
  return roster;
}

const Roster& Large() {
  static const Roster roster = [] {
    Roster large = test_support::SampleRoster();
    for (TKranker& patient : large.Kranke) patient.Behandelnder.assign(400, 'W');
    return large;
  }();
  return roster;
}

// Saves the two rosters in turn, starting with the given one, and loads after each save.
// Returns an empty text, or what the first bad load saw.
std::string SaveAndLoad(bool startSmall) {
  for (int round = 0; round < kRounds; ++round) {
    SaveRoster(((round % 2 == 0) == startSmall) ? Small() : Large());
    Roster loaded;
    try {
      LoadRoster(loaded);
    } catch (const SaveFileError& error) {
      return "round " + std::to_string(round) + ": " + error.what();
    }
    if (loaded != Small() && loaded != Large()) {
      return "round " + std::to_string(round) + ": a roster that was never saved";
    }
  }
  return "";
}

TEST(ConcurrentSaveTest, EveryLoadSeesAWholeSavedFile) {
  test_support::TemporaryDirectory directory;
  SaveRoster(Small());

  test_support::ChildProcess other([](std::string& report) {
    report = SaveAndLoad(false);
    return report.empty() ? 0 : 1;
  });
  const std::string here = SaveAndLoad(true);
  const test_support::ChildProcess::Outcome there = other.Wait();

  EXPECT_EQ(here, "");
  EXPECT_EQ(there.exitCode, 0);
  EXPECT_EQ(there.report, "");
  EXPECT_EQ(test_support::EntriesOf("."), std::set<std::string>{"Test.sav"});
}

}  // namespace
}  // namespace pocken
