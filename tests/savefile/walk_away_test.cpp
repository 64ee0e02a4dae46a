// A save or a load that the user walks away from, and names that turn into what is no
// regular file between the save's look at them and its open. Each runs in a child with a
// deadline, so that an open that would wait forever fails the test instead of stalling it.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "savefile/file_progress.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/child_process.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/sample_roster.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;

constexpr auto kDeadline = std::chrono::seconds(20);

const std::string& OldBytes() {
  static const std::string bytes = EncodeRoster(test_support::SampleRoster("-old"));
  return bytes;
}

const std::string& NewBytes() {
  static const std::string bytes = EncodeRoster(test_support::SampleRoster());
  return bytes;
}

// Runs action at the nth time the work asks the system for call.
std::function<void(FileCall)> AtCall(FileCall call, int nth, std::function<void()> action) {
  return [call, nth, action, seen = 0](FileCall asked) mutable {
    if (asked == call && ++seen == nth) action();
  };
}

struct Change {
  const char* name;
  bool save;  // a save, or else a load
  std::function<void()> make;
  const char* reason;  // after `Cannot create file "<full path>". ` or `Cannot open file ...`
};

class NameChangedBeforeTheOpenTest : public ::testing::TestWithParam<Change> {
 protected:
  test_support::TemporaryDirectory directory;
};

// The first open is the look at the name, the second the open itself.
TEST_P(NameChangedBeforeTheOpenTest, IsRefusedAtOnceAndTheOldFileStays) {
  test_support::WriteFile(kSaveFileName, OldBytes());
  ChildProcess child([](std::string& report) {
    FileProgress progress(AtCall(FileCall::kOpen, 2, [] {
      fs::rename(kSaveFileName, "old.sav");
      GetParam().make();
    }));
    Roster roster;
    report = test_support::ErrorOf(
        [&] {
          if (GetParam().save)
            return SaveRoster(test_support::SampleRoster(), kSaveFileName, &progress);
          LoadRoster(roster, kSaveFileName, &progress);
        },
        "done");
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait(kDeadline);
  const std::string step = GetParam().save ? "Cannot create file" : "Cannot open file";
  EXPECT_EQ(outcome.report, step + " \"" + (directory.path() / kSaveFileName).string() + "\". " +
                                GetParam().reason);
  EXPECT_TRUE(test_support::ReadFile("old.sav") == OldBytes());
}

void MakeFifo() {
  ASSERT_EQ(::mkfifo(kSaveFileName.data(), 0644), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, NameChangedBeforeTheOpenTest,
    ::testing::Values(Change{"SaveOverAFifo", true, MakeFifo, "Not a regular file"},
                      Change{"LoadOfAFifo", false, MakeFifo, "Not a regular file"},
                      Change{"SaveOverADevice", true,
                             [] { fs::create_symlink("/dev/null", kSaveFileName); },
                             "Not a regular file"},
                      Change{"LoadOfADevice", false,
                             [] { fs::create_symlink("/dev/zero", kSaveFileName); },
                             "Not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the file stands before the save.
enum class Before { kNone, kFile, kLinkedTwice };

struct WalkAway {
  const char* name;
  Before before;
  FileCall call;  // the user walks away at the nth time the save asks for it
  int nth;
  bool untouched;  // what walking away answers
};

class WalkAwayTest : public ::testing::TestWithParam<WalkAway> {
 protected:
  test_support::TemporaryDirectory directory;
};

// Untouched: the save stops with WalkedAway and leaves all as it was; otherwise it had begun
// to change the file, and goes on to its end.
TEST_P(WalkAwayTest, LeavesTheFileAsTheUserIsTold) {
  const WalkAway& param = GetParam();
  if (param.before != Before::kNone) test_support::WriteFile(kSaveFileName, OldBytes());
  if (param.before == Before::kLinkedTwice) fs::create_hard_link(kSaveFileName, "other.sav");
  const std::set<std::string> entries = test_support::EntriesOf(".");
  ChildProcess child([&](std::string& report) {
    FileProgress* self = nullptr;
    bool untouched = false;
    FileProgress progress(AtCall(param.call, param.nth, [&] { untouched = self->WalkAway(); }));
    self = &progress;
    try {
      SaveRoster(test_support::SampleRoster(), kSaveFileName, &progress);
      report = "saved";
    } catch (const WalkedAway&) {
      report = "walked away";
    }
    report += untouched ? ", untouched" : ", touched";
    return 0;
  });
  EXPECT_EQ(child.Wait(kDeadline).report,
            param.untouched ? "walked away, untouched" : "saved, touched");
  if (param.untouched) {
    EXPECT_EQ(test_support::EntriesOf("."), entries);
    if (param.before != Before::kNone) {
      EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == OldBytes());
    }
  } else {
    EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == NewBytes());
  }
  // Nothing of the walked-away save holds the file: the next one goes through.
  SaveRoster(test_support::SampleRoster("-next"));
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) ==
              EncodeRoster(test_support::SampleRoster("-next")));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WalkAwayTest,
    ::testing::Values(
        WalkAway{"AtTheLook", Before::kFile, FileCall::kOpen, 1, true},
        WalkAway{"AtTheOpen", Before::kFile, FileCall::kOpen, 2, true},
        WalkAway{"WhileTheReplacementIsWritten", Before::kFile, FileCall::kWrite, 1, true},
        WalkAway{"WhileTheReplacementIsFlushed", Before::kFile, FileCall::kFlush, 1, true},
        WalkAway{"WhileANewFileIsWritten", Before::kNone, FileCall::kWrite, 1, true},
        WalkAway{"BeforeARewriteInPlace", Before::kLinkedTwice, FileCall::kWrite, 1, true},
        WalkAway{"AfterTheRename", Before::kFile, FileCall::kFlush, 2, false},
        WalkAway{"DuringARewriteInPlace", Before::kLinkedTwice, FileCall::kFlush, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkAwayFromALoadTest, StopsItAndLeavesTheRoster) {
  test_support::TemporaryDirectory directory;
  test_support::WriteFile(kSaveFileName, NewBytes());
  FileProgress* self = nullptr;
  FileProgress progress(AtCall(FileCall::kRead, 1, [&] { EXPECT_TRUE(self->WalkAway()); }));
  self = &progress;
  const Roster before = test_support::SampleRoster("-old");
  Roster roster = before;
  EXPECT_THROW(LoadRoster(roster, kSaveFileName, &progress), WalkedAway);
  EXPECT_TRUE(roster == before);
}

}  // namespace
}  // namespace pocken
