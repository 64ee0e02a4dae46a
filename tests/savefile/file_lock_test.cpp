// While another program of ours uses "Test.sav", a save and a load fail at once and change
// nothing: every command holds the file's lock (flock) while it reads, rewrites or replaces
// it, as Windows' share mode makes it there.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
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

// Another process that holds the lock of a file until the test releases it.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file) {
    if (::pipe(locked_) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
    holder_.emplace([&](std::string& report) {
      ::close(locked_[0]);
      ::close(release_[1]);
      const int fd = ::open(file.c_str(), O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) report = "could not lock";
      char byte = 'L';
      if (::write(locked_[1], &byte, 1) != 1 || ::read(release_[0], &byte, 1) < 0) return 2;
      return 0;
    });
    char byte = 0;
    if (::read(locked_[0], &byte, 1) != 1) throw std::runtime_error("no lock holder");
  }
  ~LockHolder() {
    ::close(release_[1]);
    const ChildProcess::Outcome outcome = holder_->Wait(std::chrono::seconds(20));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    for (const int end : {locked_[0], locked_[1], release_[0]}) ::close(end);
  }

 private:
  int locked_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  std::optional<ChildProcess> holder_;
};

class FileLockTest : public ::testing::Test {
 protected:
  FileLockTest() : previous(EncodeRoster(test_support::SampleRoster("-alt"))) {
    test_support::WriteFile(kSaveFileName, previous);
  }

  std::string Refusal(const char* action) const {
    return std::string(action) + " \"" + (directory.path() / kSaveFileName).string() +
           "\". Resource temporarily unavailable";
  }

  test_support::TemporaryDirectory directory;
  const std::string previous;
};

TEST_F(FileLockTest, WhileAnotherProcessHoldsTheFileASaveFailsAtOnce) {
  const LockHolder holder(kSaveFileName);
  EXPECT_EQ(test_support::ErrorOf([] { SaveRoster(test_support::SampleRoster()); }, "saved"),
            Refusal("Cannot create file"));
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == previous);
  EXPECT_EQ(test_support::EntriesOf("."), std::set<std::string>{"Test.sav"});
}

TEST_F(FileLockTest, WhileAnotherProcessHoldsTheFileALoadFailsAtOnce) {
  const LockHolder holder(kSaveFileName);
  Roster roster = test_support::SampleRoster();
  const Roster before = roster;
  EXPECT_EQ(test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded"),
            Refusal("Cannot open file"));
  EXPECT_EQ(roster, before);
}

// The folder takes no temporary, so the save rewrites the file itself: the lock guards it.
TEST_F(FileLockTest, WhileAnotherProcessHoldsTheFileARewriteInPlaceFailsAtOnce) {
  fs::permissions(kSaveFileName, fs::perms(0666));
  const LockHolder holder(kSaveFileName);
  ChildProcess child([&](std::string& report) {
    ChildProcess::DropToUnprivilegedUser();
    fs::permissions(".", fs::perms(0555));
    report = test_support::ErrorOf([] { SaveRoster(test_support::SampleRoster()); }, "saved");
    return 0;
  });
  EXPECT_EQ(child.Wait().report, Refusal("Cannot create file"));
  fs::permissions(".", fs::perms(0755));
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == previous);
}

TEST_F(FileLockTest, TheFileIsFreeAgainAfterEachCommand) {
  Roster roster;
  LoadRoster(roster);
  SaveRoster(roster);
  const int fd = ::open("Test.sav", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

}  // namespace
}  // namespace pocken
