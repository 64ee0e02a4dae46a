// Two processes save and load the same "Test.sav" over and over, by a replace or, in a
// folder that takes no temporary, by a rewrite in place. Every load must see one of the
// saved rosters complete, never a file that is half written or mixed from two saves; a
// command that meets the other's lock fails at once, changing nothing.

#include <sys/stat.h>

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

namespace fs = std::filesystem;

constexpr int kRounds = 300;

// Two rosters of very different sizes, so that a torn file cannot pass for either.
const Roster& Small() {
  static const Roster roster = test_support::SampleRoster();
  return roster;
}

const Roster& Large() {
  static const Roster roster = [] {
    Roster large = test_support::SampleRoster();
    for (Patient& patient : large.patients) patient.healer.assign(400, 'W');
    return large;
  }();
  return roster;
}

// Whether error is the other process's lock, which leaves everything as it was.
bool Locked(const SaveFileError& error) {
  const std::string text = error.what();
  const std::string reason = "Resource temporarily unavailable";
  return text.size() > reason.size() && text.ends_with(reason);
}

// Saves the two rosters in turn, starting with the given one, and loads after each save.
// Returns an empty text, or what the first bad command saw.
std::string SaveAndLoad(bool startSmall) {
  for (int round = 0; round < kRounds; ++round) {
    const std::string at = "round " + std::to_string(round) + ": ";
    try {
      SaveRoster(((round % 2 == 0) == startSmall) ? Small() : Large());
    } catch (const SaveFileError& error) {
      if (!Locked(error)) return at + error.what();
    }
    Roster loaded;
    try {
      LoadRoster(loaded);
    } catch (const SaveFileError& error) {
      if (Locked(error)) continue;
      return at + error.what();
    }
    if (loaded != Small() && loaded != Large()) return at + "a roster that was never saved";
  }
  return "";
}

class ConcurrentSaveTest : public ::testing::TestWithParam<bool> {
 protected:
  test_support::TemporaryDirectory directory;
};

TEST_P(ConcurrentSaveTest, EveryLoadSeesAWholeSavedFile) {
  const bool inPlace = GetParam();
  SaveRoster(Small());
  if (inPlace) {
    fs::permissions(kSaveFileName, fs::perms(0666));
    ::chmod(".", 0777);
  }
  // Both as the user whom the folder then refuses a temporary.
  const auto body = [inPlace](bool startSmall) {
    return [inPlace, startSmall](std::string& report) {
      if (inPlace) {
        test_support::ChildProcess::DropToUnprivilegedUser();
        fs::permissions(".", fs::perms(0555));
      }
      report = SaveAndLoad(startSmall);
      return report.empty() ? 0 : 1;
    };
  };
  test_support::ChildProcess one(body(true));
  test_support::ChildProcess other(body(false));
  const test_support::ChildProcess::Outcome here = one.Wait();
  const test_support::ChildProcess::Outcome there = other.Wait();
  fs::permissions(".", fs::perms(0755));

  EXPECT_EQ(here.report, "");
  EXPECT_EQ(there.report, "");
  EXPECT_EQ(here.exitCode, 0);
  EXPECT_EQ(there.exitCode, 0);
  EXPECT_EQ(test_support::EntriesOf("."), std::set<std::string>{"Test.sav"});
}

INSTANTIATE_TEST_SUITE_P(Ways, ConcurrentSaveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InPlace" : "ByReplace"; });

}  // namespace
}  // namespace pocken
