// Loads of a "Test.sav" that is no ordinary file, an unusually large one, or one that does
// not fit in the memory the process may take. Each load runs in a child with a deadline, so
// that a load that would wait forever fails the test instead of stalling the run.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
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

// Each of the first patients records claims a name of length bytes, and the file is as long
// as those claims make it; the rest is zeros, which are valid names, numbers and Anbehandelt
// bytes. Sparse, so that a file of gigabytes takes no disk.
void WriteSparseFile(int patients, std::uint32_t length) {
  const int file = ::open("Test.sav", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  const std::array<char, 4> bytes{
      static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
      static_cast<char>(length >> 16 & 0xFF), static_cast<char>(length >> 24 & 0xFF)};
  const off_t record = static_cast<off_t>(kEmptyRecordSize + length);
  for (int n = 0; n < patients; ++n) {
    ASSERT_EQ(::pwrite(file, bytes.data(), bytes.size(), n * record + 12), 4);
  }
  const off_t size = static_cast<off_t>(kEmptyRosterFileSize) + patients * off_t{length};
  ASSERT_EQ(::ftruncate(file, size), 0);
  ::close(file);
}

// The sample roster with one name made as long as a file of size bytes needs.
Roster FilledTo(std::uint64_t size) {
  Roster roster = test_support::SampleRoster();
  roster.patients[77].healer.clear();
  roster.patients[77].healer.assign(static_cast<std::size_t>(size - EncodedSize(roster)), 'H');
  return roster;
}

// A name of many megabytes is as valid as any: the largest file loads whole and saves back
// byte for byte.
TEST(HugeNameTest, TheLargestFileLoadsWholeAndSavesBackByteForByte) {
  test_support::TemporaryDirectory directory;
  const Roster huge = FilledTo(kLargestSaveFile);
  const std::string bytes = EncodeRoster(huge);
  ASSERT_EQ(bytes.size(), kLargestSaveFile);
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

// The process may not grow by much more than it is: a name of 64 MiB cannot be held, nor
// the file of such a name.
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
  }

  std::string Refusal(const char* action) const {
    return std::string(action) + " \"" + (directory.path() / kSaveFileName).string() +
           "\". Out of memory";
  }

  test_support::TemporaryDirectory directory;
  Roster huge = FilledTo(kLargestSaveFile);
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

struct Oversized {
  const char* name;
  int patients;
  std::uint32_t length;  // that each of these patients claims for their name
};

// Refused at once, as a file of such names could not be held; in a child that may not grow
// by more than a few megabytes, so that a load that tried would fail instead of taking the
// machine's memory.
class OversizedFileTest : public ::testing::TestWithParam<Oversized> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no address-space limit to set";
#endif
  }

  test_support::TemporaryDirectory directory;
};

TEST_P(OversizedFileTest, IsRefusedBeforeItIsReadAndTheRosterStaysAsItWas) {
  WriteSparseFile(GetParam().patients, GetParam().length);
  ChildProcess child([](std::string& report) {
    const Roster before = test_support::SampleRoster();
    Roster roster = before;
    LimitAddressSpace();
    report = test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded");
    if (!(roster == before)) report += " (and the roster changed)";
    return 0;
  });
  EXPECT_EQ(child.Wait(kDeadline).report,
            "Cannot read file \"" + (directory.path() / kSaveFileName).string() +
                "\". The file is larger than 64 MiB, the largest save file this program loads");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizedFileTest,
    ::testing::Values(Oversized{"OneByteOverTheLimit", 1,
                                static_cast<std::uint32_t>(kLargestSaveFile - kEmptyRosterFileSize +
                                                           1)},
                      // 294 GB long.
                      Oversized{"EveryNameClaimingTwoGiB", kPatientCount, 0x7FFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
