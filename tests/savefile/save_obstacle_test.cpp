// Saves against what a real disk puts in the way: limits, permissions, links, odd folders.
// Each case runs in a child process, so that resource limits, a changed working folder or
// a dropped privilege stay out of the test runner; the parent then looks at what is left.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <set>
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

Roster WithNamesOf(std::size_t length) {
  Roster roster = test_support::SampleRoster();
  for (TKranker& patient : roster.Kranke) patient.Behandelnder.assign(length, 'L');
  return roster;
}

// What every case saves, and what lies on disk before it.
const Roster& Saved() {
  static const Roster roster = WithNamesOf(120);
  return roster;
}
const std::string& SavedBytes() {
  static const std::string bytes = EncodeRoster(Saved());
  return bytes;
}
const std::string& PreviousBytes() {
  static const std::string bytes = EncodeRoster(test_support::SampleRoster("-alt"));
  return bytes;
}

void WritePrevious(const fs::path& file, fs::perms mode = fs::perms(0644)) {
  test_support::WriteFile(file, PreviousBytes());
  fs::permissions(file, mode);
}

fs::perms ModeOf(const fs::path& file) {
  return fs::status(file).permissions() & fs::perms::mask;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The names in the working folder must be those the case expects: no temporary left.
std::set<std::string> Entries() {
  return test_support::EntriesOf(".");
}

struct SaveObstacle {
  const char* name;
  bool unprivileged;                           // needs permission checks that bite
  std::function<void()> setUp;                 // in the child, as the user who saves
  const char* error;                           // the save's message, "" when it must succeed
  std::function<void(const fs::path&)> check;  // in the parent, in the test's folder
};

std::string Expected(const char* error, const fs::path& folder) {
  std::string text = error;
  const std::string marker = "<path>";
  if (const auto at = text.find(marker); at != std::string::npos) {
    text.replace(at, marker.size(), (folder / kSaveFileName).string());
  }
  return text;
}

class SaveObstacleTest : public ::testing::TestWithParam<SaveObstacle> {
 protected:
  test_support::TemporaryDirectory directory;
};

TEST_P(SaveObstacleTest, SavesOrRefusesAsAPlainRewriteWould) {
  const SaveObstacle& obstacle = GetParam();
  ChildProcess child([&](std::string& report) {
    PrepareSaving();
    if (obstacle.unprivileged) ChildProcess::DropToUnprivilegedUser();
    obstacle.setUp();
    report = test_support::ErrorOf([&] { SaveRoster(Saved()); }, "");
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait();
  ASSERT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, Expected(obstacle.error, directory.path()));
  obstacle.check(directory.path());
}

void ExpectSaved(const fs::path& file) {
  EXPECT_TRUE(test_support::ReadFile(file) == SavedBytes()) << file << " does not hold the save";
}
void ExpectPrevious(const fs::path& file) {
  EXPECT_TRUE(test_support::ReadFile(file) == PreviousBytes()) << file << " was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveObstacleTest,
    ::testing::Values(
        SaveObstacle{"NewFileGetsTheUsualMode", false, [] {}, "",
                     [](const fs::path&) {
                       ExpectSaved(kSaveFileName);
                       EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0666 & ~CurrentUmask()));
                       EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                     }},
        SaveObstacle{"PrivateFileStaysPrivate", false,
                     [] { WritePrevious(kSaveFileName, fs::perms(0600)); }, "",
                     [](const fs::path&) {
                       ExpectSaved(kSaveFileName);
                       EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0600));
                       EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                     }},
        SaveObstacle{"GroupReadableFileKeepsItsMode", false,
                     [] { WritePrevious(kSaveFileName, fs::perms(0640)); }, "",
                     [](const fs::path&) { EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0640)); }},
        SaveObstacle{"LinkIsFollowedAndKept", false,
                     [] {
                       fs::create_directory("elsewhere");
                       WritePrevious("elsewhere/real.sav", fs::perms(0600));
                       fs::create_symlink("elsewhere/real.sav", kSaveFileName);
                     },
                     "",
                     [](const fs::path&) {
                       EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                       ExpectSaved("elsewhere/real.sav");
                       EXPECT_EQ(ModeOf("elsewhere/real.sav"), fs::perms(0600));
                       EXPECT_EQ(test_support::EntriesOf("elsewhere"),
                                 std::set<std::string>{"real.sav"});
                     }},
        SaveObstacle{"ChainOfLinksEndsAtItsTarget", false,
                     [] {
                       WritePrevious("real.sav");
                       fs::create_symlink(fs::absolute("real.sav"), "middle");
                       fs::create_symlink("middle", kSaveFileName);
                     },
                     "",
                     [](const fs::path&) {
                       EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                       EXPECT_TRUE(fs::is_symlink("middle"));
                       ExpectSaved("real.sav");
                     }},
        SaveObstacle{"DanglingLinkCreatesItsTarget", false,
                     [] { fs::create_symlink("created.sav", kSaveFileName); }, "",
                     [](const fs::path&) {
                       EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                       ExpectSaved("created.sav");
                       EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "created.sav"}));
                     }},
        SaveObstacle{"ReadOnlyFileIsRefused", true,
                     [] { WritePrevious(kSaveFileName, fs::perms(0444)); },
                     "Cannot create file \"<path>\". Permission denied",
                     [](const fs::path&) {
                       ExpectPrevious(kSaveFileName);
                       EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0444));
                       EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                     }},
        SaveObstacle{"ReadOnlyFolderWithWritableFileIsRewrittenInPlace", true,
                     [] {
                       WritePrevious(kSaveFileName);
                       fs::permissions(".", fs::perms(0555));
                     },
                     "",
                     [](const fs::path& folder) {
                       fs::permissions(folder, fs::perms(0755));
                       ExpectSaved(kSaveFileName);
                       EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                     }},
        SaveObstacle{"ReadOnlyFolderWithoutFileIsRefused", true,
                     [] { fs::permissions(".", fs::perms(0555)); },
                     "Cannot create file \"<path>\". Permission denied",
                     [](const fs::path& folder) {
                       fs::permissions(folder, fs::perms(0755));
                       EXPECT_TRUE(Entries().empty());
                     }},
        SaveObstacle{"FolderInPlaceOfTheFileIsRefused", false,
                     [] {
                       fs::create_directory(kSaveFileName);
                       test_support::WriteFile(fs::path(kSaveFileName) / "keep", "user data");
                     },
                     "Cannot create file \"<path>\". Is a directory",
                     [](const fs::path&) {
                       EXPECT_EQ(test_support::EntriesOf(kSaveFileName),
                                 std::set<std::string>{"keep"});
                       EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                     }},
        SaveObstacle{
            "AnotherSavesTemporaryIsLeftAlone", false,
            [] {
              WritePrevious(kSaveFileName);
              test_support::WriteFile("Test.sav.12345.tmp", "being written");
            },
            "",
            [](const fs::path&) {
              ExpectSaved(kSaveFileName);
              EXPECT_EQ(test_support::ReadFile("Test.sav.12345.tmp"), "being written");
              EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "Test.sav.12345.tmp"}));
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only root may give a file away, so only root can see that a save keeps the owner.
TEST(SaveOwnerTest, AFileOfAnotherUserKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  test_support::TemporaryDirectory directory;
  WritePrevious(kSaveFileName);
  ASSERT_EQ(::chown("Test.sav", 65534, 65534), 0);
  SaveRoster(Saved());
  struct stat status {};
  ASSERT_EQ(::stat("Test.sav", &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  ExpectSaved(kSaveFileName);
}

// The working folder is removed under the program, or lies deeper than the system can name
// in one path: the file is still reached through its own name.
class WorkingFolderTest : public ::testing::Test {
 protected:
  test_support::TemporaryDirectory directory;
};

TEST_F(WorkingFolderTest, ADeletedFolderGivesTheCreateErrorWithTheBareName) {
  ChildProcess child([](std::string& report) {
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove("../gone");
    report = test_support::ErrorOf([&] { SaveRoster(Saved()); }, "saved");
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait();
  EXPECT_EQ(outcome.report, "Cannot create file \"Test.sav\". No such file or directory");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(WorkingFolderTest, AFolderBeyondThePathLimitSavesAndLoads) {
  ChildProcess child([](std::string& report) {
    const std::string level(200, 'd');
    int depth = 0;
    for (; depth * (level.size() + 1) <= PATH_MAX; ++depth) {
      if (::mkdir(level.c_str(), 0755) != 0 || ::chdir(level.c_str()) != 0) return 2;
    }
    try {
      SaveRoster(Saved());
      Roster loaded;
      LoadRoster(loaded);
      if (!(loaded == Saved())) report = "loaded another roster";
    } catch (const SaveFileError& error) {
      report = error.what();
    }
    // The parent's clean-up goes by full paths, which are too long here.
    ::unlink("Test.sav");
    for (; depth > 0; --depth) {
      if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) return 3;
    }
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait();
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.report, "");
}

struct SizeLimit {
  const char* name;
  Roster roster;  // what the failing save writes
  rlim_t limit;   // the bytes any file may hold, like a disk that fills up there
};

class SizeLimitTest : public ::testing::TestWithParam<SizeLimit> {
 protected:
  void SetUp() override { WritePrevious(kSaveFileName); }

  // Saves under the limit in a child; prepared tells whether the child first sets itself up
  // as the program does at start-up.
  ChildProcess::Outcome SaveUnderLimit(bool prepared) {
    ChildProcess child([&](std::string& report) {
      if (prepared) PrepareSaving();
      const rlimit limit{GetParam().limit, GetParam().limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      report =
          test_support::ErrorOf([&] { SaveRoster(GetParam().roster); }, "saved beyond the limit");
      return 0;
    });
    return child.Wait();
  }

  test_support::TemporaryDirectory directory;
};

TEST_P(SizeLimitTest, TheProgramReportsTheErrorAndKeepsThePreviousFile) {
  ASSERT_GT(EncodeRoster(GetParam().roster).size(), GetParam().limit);
  const ChildProcess::Outcome outcome = SaveUnderLimit(true);
  EXPECT_EQ(outcome.signal, 0) << "the save ended the program";
  EXPECT_EQ(outcome.report, "Cannot write file \"" + (directory.path() / kSaveFileName).string() +
                                "\". File too large");
  ExpectPrevious(kSaveFileName);
  EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
}

// Without the start-up's preparation the system ends the process in mid-write: the nearest
// a test comes to a save killed part-way. The unnamed temporary dies with it.
TEST_P(SizeLimitTest, ASaveThatDiesPartWayLeavesNoTemporary) {
  const ChildProcess::Outcome outcome = SaveUnderLimit(false);
  EXPECT_EQ(outcome.signal, SIGXFSZ) << outcome.report;
  ExpectPrevious(kSaveFileName);
  EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
}

INSTANTIATE_TEST_SUITE_P(Limits, SizeLimitTest,
                         ::testing::Values(SizeLimit{"NoRoomAtAll", WithNamesOf(120), 0},
                                           SizeLimit{"OneByte", WithNamesOf(120), 1},
                                           SizeLimit{"OnePage", WithNamesOf(120), 4096},
                                           SizeLimit{"AllButTheLastByte", WithNamesOf(120),
                                                     EncodeRoster(WithNamesOf(120)).size() - 1},
                                           SizeLimit{"SmallFile", Roster{},
                                                     kEmptyRosterFileSize - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
