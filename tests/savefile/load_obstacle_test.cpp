// Loads of a "Test.sav" that is no ordinary file, an unusually large one, or one that does
// not fit in the memory the process may take. Each load runs in a child with a deadline, so
// that a load that would wait forever fails the test instead of stalling the run.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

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

struct LoadObstacle {
  const char* name;
  std::function<void()> setUp;
  const char* reason;  // after `Cannot open file "<full path>". `
};

class LoadObstacleTest : public ::testing::TestWithParam<LoadObstacle> {
 protected:
  test_support::TemporaryDirectory directory;
};

TEST_P(LoadObstacleTest, IsRefusedAtOnceAndTheRosterStaysAsItWas) {
  GetParam().setUp();
  ChildProcess child([](std::string& report) {
    const Roster before = test_support::SampleRoster();
    Roster roster = before;
    report = test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded");
    if (!(roster == before)) report += " (and the roster changed)";
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait(kDeadline);
  EXPECT_EQ(outcome.report, "Cannot open file \"" + (directory.path() / kSaveFileName).string() +
                                "\". " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, LoadObstacleTest,
    ::testing::Values(
        LoadObstacle{"Fifo", [] { ASSERT_EQ(::mkfifo("Test.sav", 0644), 0); },
                     "Not a regular file"},
        // A reader that took it for a file would never reach its end.
        LoadObstacle{"Device", [] { fs::create_symlink("/dev/zero", kSaveFileName); },
                     "Not a regular file"},
        LoadObstacle{"Folder", [] { fs::create_directory(kSaveFileName); }, "Is a directory"},
        LoadObstacle{"LinkToAFolder",
                     [] {
                       fs::create_directory("elsewhere");
                       fs::create_symlink("elsewhere", kSaveFileName);
                     },
                     "Is a directory"},
        LoadObstacle{"ChainOfFortyOneLinks",
                     [] {
                       test_support::WriteFile("real.sav",
                                               EncodeRoster(test_support::SampleRoster()));
                       test_support::ChainOfLinks(kSaveFileName, 41, "real.sav");
                     },
                     "Too many levels of symbolic links"},
        LoadObstacle{"Missing", [] {}, "No such file or directory"},
        LoadObstacle{"DanglingLink", [] { fs::create_symlink("nowhere.sav", kSaveFileName); },
                     "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name of many megabytes is as valid as any: it loads whole and saves back byte for byte.
TEST(HugeNameTest, LoadsWholeAndSavesBackByteForByte) {
  test_support::TemporaryDirectory directory;
  Roster huge = test_support::SampleRoster();
  huge.patients[77].healer.assign(std::size_t{64} << 20, 'H');
  const std::string bytes = EncodeRoster(huge);
  test_support::WriteFile(kSaveFileName, bytes);

  ChildProcess child([&](std::string& report) {
    Roster loaded;
    LoadRoster(loaded);
    if (!(loaded == huge)) report = "loaded another roster";
    SaveRoster(loaded, "again.sav");
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait(kDeadline);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, "");
  EXPECT_TRUE(test_support::ReadFile("again.sav") == bytes);
}

// The process may not grow by much more than it is: a name of 64 MiB cannot be held.
void LimitAddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const rlim_t size = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{16} << 20);
  const rlimit limit{size, size};
  if (!statm || ::setrlimit(RLIMIT_AS, &limit) != 0) throw std::runtime_error("setrlimit");
}

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reports an allocation it cannot serve instead of throwing";
#endif
    huge.patients[77].healer.assign(std::size_t{64} << 20, 'H');
  }

  std::string Refusal(const char* action) const {
    return std::string(action) + " \"" + (directory.path() / kSaveFileName).string() +
           "\". Out of memory";
  }

  test_support::TemporaryDirectory directory;
  Roster huge = test_support::SampleRoster();
};

TEST_F(OutOfMemoryTest, ALoadThatCannotHoldTheFileSaysSoAndKeepsTheRoster) {
  test_support::WriteFile(kSaveFileName, EncodeRoster(huge));
  ChildProcess child([&](std::string& report) {
    const Roster before = test_support::SampleRoster("-alt");
    Roster roster = before;
    LimitAddressSpace();
    report = test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded");
    if (!(roster == before)) report += " (and the roster changed)";
    return 0;
  });
  EXPECT_EQ(child.Wait(kDeadline).report, Refusal("Cannot read file"));
}

TEST_F(OutOfMemoryTest, ASaveThatCannotBuildTheFileSaysSoAndKeepsThePreviousOne) {
  const std::string previous = EncodeRoster(test_support::SampleRoster("-alt"));
  test_support::WriteFile(kSaveFileName, previous);
  ChildProcess child([&](std::string& report) {
    LimitAddressSpace();
    report = test_support::ErrorOf([&] { SaveRoster(huge); }, "saved");
    return 0;
  });
  EXPECT_EQ(child.Wait(kDeadline).report, Refusal("Cannot write file"));
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == previous);
  EXPECT_EQ(test_support::EntriesOf("."), std::set<std::string>{"Test.sav"});
}

}  // namespace
}  // namespace pocken
