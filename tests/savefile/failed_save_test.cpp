// Saves that fail for real, on disk: the file cannot be created, or the disk refuses more
// bytes part-way through. Each reports the error, and leaves the previous "Test.sav" whole
// and no temporary file behind.

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/savefile/child_process.h"
#include "tests/savefile/fault_files.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

class FailedSaveTest : public ::testing::Test {
 protected:
  std::string Message(const char* action, const char* reason) const {
    return std::string(action) + " \"" + (directory.path() / kSaveFileName).string() + "\". " +
           reason;
  }

  // The error of a save that must fail; the roster it saves must not change either.
  std::string SaveError(const Roster& roster) {
    const Roster before = roster;
    std::string message = "(saved)";
    try {
      SaveRoster(roster);
    } catch (const SaveFileError& error) {
      message = error.what();
    }
    EXPECT_EQ(roster, before);
    return message;
  }

  // Compared whole, but reported by size: the bytes themselves would flood the log.
  static void ExpectUnchanged(const std::string& previous) {
    const std::string now = testing::ReadFile(kSaveFileName);
    EXPECT_TRUE(now == previous) << "the previous file was damaged: " << now.size()
                                 << " bytes where there were " << previous.size();
  }

  testing::TemporaryDirectory directory;
};

struct Obstacle {
  const char* name;
  std::function<void()> setUp;
  std::function<void()> tearDown;
  const char* reason;
  bool needsUnprivileged;  // root may write anywhere, so the fault cannot happen for it
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
  *out << obstacle.name;
}

class UncreatableFileTest : public FailedSaveTest,
                            public ::testing::WithParamInterface<Obstacle> {};

TEST_P(UncreatableFileTest, ReportsTheCreateErrorAndChangesNothingOnDisk) {
  const Obstacle& obstacle = GetParam();
  if (obstacle.needsUnprivileged && ::geteuid() == 0) GTEST_SKIP() << "runs as root";
  obstacle.setUp();
  const std::set<std::string> entries = testing::EntriesOf(".");
  const bool wasDirectory = fs::is_directory(kSaveFileName);
  const std::set<std::string> inside =
      wasDirectory ? testing::EntriesOf(kSaveFileName) : std::set<std::string>{};
  const std::string previous = wasDirectory ? "" : testing::ReadFile(kSaveFileName);

  const std::string error = SaveError(testing::SampleRoster());
  obstacle.tearDown();

  EXPECT_EQ(error, Message("Cannot create file", obstacle.reason));
  EXPECT_EQ(testing::EntriesOf("."), entries) << "a temporary was left behind";
  if (wasDirectory) {
    EXPECT_EQ(testing::EntriesOf(kSaveFileName), inside);
  } else {
    ExpectUnchanged(previous);
  }
}

void SavePreviousFile() {
  SaveRoster(testing::SampleRoster("-alt"));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UncreatableFileTest,
    ::testing::Values(Obstacle{"DirectoryHoldingAFile",
                               [] {
                                 fs::create_directory(kSaveFileName);
                                 testing::WriteFile(fs::path(kSaveFileName) / "keep", "user data");
                               },
                               [] {}, "Is a directory", false},
                      Obstacle{
                          "ReadOnlyDirectory",
                          [] {
                            SavePreviousFile();
                            fs::permissions(".",
                                            fs::perms::owner_write | fs::perms::group_write |
                                                fs::perms::others_write,
                                            fs::perm_options::remove);
                          },
                          [] { fs::permissions(".", fs::perms::owner_all, fs::perm_options::add); },
                          "Permission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

Roster WithNamesOf(std::size_t length) {
  Roster roster = testing::SampleRoster();
  for (TKranker& patient : roster.Kranke) patient.Behandelnder.assign(length, 'L');
  return roster;
}

struct FullDisk {
  const char* name;
  Roster roster;  // what the failing save writes
  rlim_t limit;   // the bytes any file may hold before the disk is "full"
};

void PrintTo(const FullDisk& disk, std::ostream* out) {
  *out << disk.name;
}

class PartWaySaveTest : public FailedSaveTest, public ::testing::WithParamInterface<FullDisk> {};

// The child runs with a file size limit, like a disk that fills up at that point; SIGXFSZ is
// ignored so that the write itself reports the failure.
TEST_P(PartWaySaveTest, ReportsTheWriteErrorAndKeepsThePreviousFile) {
  const FullDisk& disk = GetParam();
  ASSERT_GT(EncodeRoster(disk.roster).size(), disk.limit);
  SavePreviousFile();
  const std::string previous = testing::ReadFile(kSaveFileName);

  testing::ChildProcess child([&](std::string& report) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{disk.limit, disk.limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      report = "setrlimit failed";
      return 2;
    }
    try {
      SaveRoster(disk.roster);
    } catch (const SaveFileError& error) {
      report = error.what();
      return 0;
    }
    report = "saved beyond the limit";
    return 1;
  });
  const testing::ChildProcess::Outcome outcome = child.Wait();

  EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, Message("Cannot write file", "File too large"));
  ExpectUnchanged(previous);
  EXPECT_EQ(testing::EntriesOf("."), std::set<std::string>{"Test.sav"});
}

const std::size_t kLargeFileSize = EncodeRoster(WithNamesOf(120)).size();

// The last case fits the stream's buffer whole, so only the final flush can see the full disk.
INSTANTIATE_TEST_SUITE_P(
    Limits, PartWaySaveTest,
    ::testing::Values(FullDisk{"NoRoomAtAll", WithNamesOf(120), 0},
                      FullDisk{"OneByte", WithNamesOf(120), 1},
                      FullDisk{"OnePage", WithNamesOf(120), 4096},
                      FullDisk{"AllButTheLastByte", WithNamesOf(120), kLargeFileSize - 1},
                      FullDisk{"SmallFileInTheBuffer", Roster{}, kEmptyRosterFileSize - 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
