// The switches of the kernel that the save's cases set are the machine's: a test process
// that ends in any way while one is set leaves it as it was, and the lock they are set
// under binds every root on the kernel, not only the processes that share a temporary folder.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/savefile/kernel_switches.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

using test_support::ChildProcess;
using test_support::KernelSwitches;
using test_support::KernelSwitchLock;

constexpr const char* kSwitch = "fs.protected_regular";
constexpr const char* kSwitchFile = "/proc/sys/fs/protected_regular";

std::string SwitchValue() {
  std::ifstream in(kSwitchFile);
  std::string value;
  std::getline(in, value);
  return value;
}

void SetSwitchValue(const std::string& value) {
  std::ofstream(kSwitchFile) << value << '\n';
}

// How the test process that set the switch ends.
struct Ending {
  const char* name;
  int signal;  // 0: its object goes
  bool toGroup;
};

class KernelSwitchesTest : public ::testing::TestWithParam<Ending> {};

TEST_P(KernelSwitchesTest, TheSwitchIsPutBackWhenTheTestProcessEnds) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting a switch of the kernel needs root";
  std::string before;
  {
    KernelSwitchLock lock;
    before = SwitchValue();
  }
  const std::string changed = before == "1" ? "2" : "1";
  int set[2];
  int release[2];
  ASSERT_EQ(::pipe(set), 0);
  ASSERT_EQ(::pipe(release), 0);
  ChildProcess test([&](std::string&) {
    ::setpgid(0, 0);
    ::close(set[0]);
    ::close(release[1]);
    const KernelSwitches switches({{kSwitch, changed}});
    const char byte = 'S';
    if (::write(set[1], &byte, 1) != 1) return 2;
    char ignored = 0;
    while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    return 0;
  });
  ::close(set[1]);
  ::close(release[0]);
  char byte = 0;
  const bool wasSet = ::read(set[0], &byte, 1) == 1;
  ::close(set[0]);
  if (wasSet) {
    EXPECT_EQ(SwitchValue(), changed);
    if (GetParam().signal != 0) {
      ::kill(GetParam().toGroup ? -test.Pid() : test.Pid(), GetParam().signal);
    }
  }
  ::close(release[1]);
  const ChildProcess::Outcome outcome = test.Wait();
  if (outcome.exitCode == ChildProcess::kRefused) GTEST_SKIP() << outcome.report;
  ASSERT_TRUE(wasSet) << outcome.report;
  EXPECT_EQ(outcome.signal, GetParam().signal);

  // The guard lets the lock go only once it has put the value back.
  const KernelSwitchLock lock;
  const std::string after = SwitchValue();
  if (after != before) SetSwitchValue(before);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Endings, KernelSwitchesTest,
                         ::testing::Values(Ending{"ItsObjectGoes", 0, false},
                                           Ending{"Killed", SIGKILL, false},
                                           // As Ctrl-C in the terminal of a test run.
                                           Ending{"InterruptedWithItsGroup", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A root of none of this one's files, with a temporary folder of its own.
class KernelSwitchLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "entering another root needs root";
    std::filesystem::create_directory(root.path() / "tmp");
  }

  void EnterTheOtherRoot() const {
    if (::chroot(root.path().c_str()) != 0 || ::chdir("/") != 0) {
      throw std::system_error(errno, std::generic_category(), "chroot");
    }
  }

  test_support::TemporaryDirectory root;
};

TEST_F(KernelSwitchLockTest, HeldHereIsHeldInAnotherRoot) {
  const KernelSwitchLock lock;
  ChildProcess other([&](std::string& report) {
    EnterTheOtherRoot();
    report = KernelSwitchLock::IfFree() ? "free" : "held";
    return 0;
  });
  EXPECT_EQ(other.Wait().report, "held");
}

TEST_F(KernelSwitchLockTest, HeldInAnotherRootIsHeldHere) {
  int taken[2];
  int release[2];
  ASSERT_EQ(::pipe(taken), 0);
  ASSERT_EQ(::pipe(release), 0);
  ChildProcess other([&](std::string&) {
    ::close(taken[0]);
    ::close(release[1]);
    EnterTheOtherRoot();
    const KernelSwitchLock lock;
    const char byte = 'T';
    char ignored = 0;
    if (::write(taken[1], &byte, 1) != 1 || ::read(release[0], &ignored, 1) < 0) return 2;
    return 0;
  });
  ::close(taken[1]);
  ::close(release[0]);
  char byte = 0;
  const bool wasTaken = ::read(taken[0], &byte, 1) == 1;
  EXPECT_TRUE(wasTaken);
  if (wasTaken) {
    EXPECT_FALSE(KernelSwitchLock::IfFree());
  }
  ::close(taken[0]);
  ::close(release[1]);
  const ChildProcess::Outcome outcome = other.Wait();
  EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
}

}  // namespace
}  // namespace pocken
