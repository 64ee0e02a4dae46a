// Another program holds a lease on Test.sav, as a file server does for its clients: the
// system makes an open that conflicts with the lease wait until the holder lets go, as
// `cat Test.sav` and `echo x > Test.sav` wait. A save and a load wait too, and succeed.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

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

// A process that holds a lease of the given type on file, and lets go a moment after the
// system tells it (SIGIO) that an open waits for it.
class LeaseHolder {
 public:
  LeaseHolder(const fs::path& file, int type) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::close(ready[0]);
      ::_exit(Hold(file, type, ready[1]));
    }
    ::close(ready[1]);
    char answer = 0;
    const bool held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    if (!held) throw std::runtime_error("cannot take a lease on " + file.string());
  }
  ~LeaseHolder() {
    if (pid_ > 0) LetGo();
  }
  LeaseHolder(const LeaseHolder&) = delete;
  LeaseHolder& operator=(const LeaseHolder&) = delete;

  // Ends the holder; whether the system had asked it to let go.
  bool LetGo() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static int Hold(const fs::path& file, int type, int ready) {
    sigset_t asked;
    ::sigemptyset(&asked);
    ::sigaddset(&asked, SIGIO);
    ::sigprocmask(SIG_BLOCK, &asked, nullptr);
    const int fd = ::open(file.c_str(), O_RDONLY);
    const bool held = fd >= 0 && ::fcntl(fd, F_SETLEASE, type) == 0;
    if (::write(ready, held ? "y" : "n", 1) != 1 || !held) return 1;
    const timespec patience{20, 0};
    if (::sigtimedwait(&asked, nullptr, &patience) != SIGIO) return 2;
    // Long enough that an open which did not wait would have failed meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return 0;
  }

  pid_t pid_ = 0;
};

const Roster& Previous() {
  static const Roster roster = test_support::SampleRoster("-alt");
  return roster;
}

struct LeasedFile {
  const char* name;
  int lease;  // F_RDLCK: others may read; F_WRLCK: the holder alone uses the file
  bool save;  // a save, or else a load
};

class FileLeaseTest : public ::testing::TestWithParam<LeasedFile> {
 protected:
  test_support::TemporaryDirectory directory;
};

TEST_P(FileLeaseTest, WaitsUntilTheHolderLetsGo) {
  test_support::WriteFile(kSaveFileName, EncodeRoster(Previous()));
  LeaseHolder holder(kSaveFileName, GetParam().lease);
  ChildProcess child([](std::string& report) {
    bool toldTheLease = false;
    FileProgress progress([&](FileCall call) { toldTheLease |= call == FileCall::kLease; });
    Roster roster = Previous();
    report = test_support::ErrorOf(
        [&] {
          if (GetParam().save)
            return SaveRoster(test_support::SampleRoster(), kSaveFileName, &progress);
          roster = Roster();
          LoadRoster(roster, kSaveFileName, &progress);
        },
        "");
    if (report.empty() && !(roster == Previous())) report = "loaded another roster";
    if (!toldTheLease) report += "(the wait was not told as a lease's)";
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait(std::chrono::seconds(20));
  EXPECT_EQ(outcome.report, "");
  EXPECT_TRUE(holder.LetGo()) << "the system never asked the holder to let go";
  const std::string expected =
      EncodeRoster(GetParam().save ? test_support::SampleRoster() : Previous());
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == expected);
}

INSTANTIATE_TEST_SUITE_P(Leases, FileLeaseTest,
                         ::testing::Values(LeasedFile{"SaveOverAReadLease", F_RDLCK, true},
                                           LeasedFile{"SaveOverAWriteLease", F_WRLCK, true},
                                           LeasedFile{"LoadOfAWriteLease", F_WRLCK, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pocken
