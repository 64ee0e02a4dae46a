// On Windows a save and a load use "Test.sav" sharing it with nobody: while another
// program holds the file open, both fail with the file as it was, and while a load reads
// it, nobody else can open it.

#include <process.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "savefile/native_file.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/sample_roster.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

class ExclusiveUseTest : public ::testing::Test {
 protected:
  ExclusiveUseTest() {
    test_support::WriteFile(kSaveFileName, EncodeRoster(test_support::SampleRoster("-alt")));
  }

  std::string Start(const char* action) const {
    return std::string(action) + " \"" + (directory.path() / kSaveFileName).string() + "\". ";
  }

  test_support::TemporaryDirectory directory;
};

// The other program, started beside the test and holding the file until it is released.
class Holder {
 public:
  explicit Holder(const fs::path& file) {
    // It is built beside the test.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path program = fs::path(self).parent_path() / L"hold_file.exe";
    process_ = _wspawnl(_P_NOWAIT, program.c_str(), program.c_str(), file.c_str(), L"held",
                        L"release", nullptr);
    for (int wait = 0; wait < 500 && !fs::exists("held"); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~Holder() {
    test_support::WriteFile("release", "");
    int status = 0;
    _cwait(&status, process_, 0);
  }
  bool Holds() const { return process_ != -1 && fs::exists("held"); }

 private:
  intptr_t process_ = -1;
};

TEST_F(ExclusiveUseTest, WhileAnotherProgramHoldsTheFileSaveAndLoadFailAndChangeNothing) {
  const Holder holder(fs::absolute(kSaveFileName));
  ASSERT_TRUE(holder.Holds());

  Roster roster = test_support::SampleRoster();
  const Roster before = roster;
  const std::string opening = Start("Cannot open file");
  EXPECT_EQ(test_support::ErrorOf([&] { LoadRoster(roster); }, "loaded").substr(0, opening.size()),
            opening);
  EXPECT_EQ(roster, before);

  const std::string creating = Start("Cannot create file");
  EXPECT_EQ(test_support::ErrorOf([&] { SaveRoster(roster); }, "saved").substr(0, creating.size()),
            creating);
  EXPECT_EQ(test_support::EntriesOf("."), (std::set<std::string>{"Test.sav", "held"}));
}

TEST_F(ExclusiveUseTest, WhileALoadReadsTheFileNobodyElseOpensIt) {
  const native_file::InputFile input(kSaveFileName);
  std::ifstream other(fs::path(kSaveFileName), std::ios::binary);
  EXPECT_FALSE(other.is_open());
}

TEST_F(ExclusiveUseTest, TheFileIsFreeAgainAfterTheCommand) {
  Roster roster;
  LoadRoster(roster);
  SaveRoster(roster);
  std::ifstream other(fs::path(kSaveFileName), std::ios::binary);
  EXPECT_TRUE(other.is_open());
}

}  // namespace
}  // namespace pocken
