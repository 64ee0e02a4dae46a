// On Windows a save over an old file goes through the system's own replace, which keeps
// what the old file had beyond its bytes: its attributes, its security descriptor and its
// alternate streams.

#include <windows.h>

#include <sddl.h>  // after windows.h, which it builds on

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/files.h"
#include "tests/support/sample_roster.h"
#include "tests/support/temporary_directory.h"

namespace pocken {
namespace {

namespace fs = std::filesystem;

// The file's access list in SDDL, as Windows spells it.
std::wstring AccessListOf(const fs::path& file) {
  DWORD size = 0;
  GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string descriptor(size, '\0');
  if (!GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size)) {
    return L"(none)";
  }
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    return L"(unreadable)";
  }
  std::wstring result = text;
  LocalFree(text);
  return result;
}

bool SetAccessList(const fs::path& file, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    return false;
  }
  const bool set = SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}

// Wine derives a file's access list from its Unix mode, and its replace carries no mode.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool FolderHasStreams() {
  DWORD flags = 0;
  return GetVolumeInformationW(nullptr, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_NAMED_STREAMS) != 0;
}

class WindowsReplaceTest : public ::testing::Test {
 protected:
  WindowsReplaceTest() {
    test_support::WriteFile(kSaveFileName, EncodeRoster(test_support::SampleRoster("-alt")));
  }

  void ExpectSaved() const {
    EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == EncodeRoster(saved));
    EXPECT_EQ(test_support::EntriesOf("."), std::set<std::string>{"Test.sav"});
  }

  test_support::TemporaryDirectory directory;
  const Roster saved = test_support::SampleRoster();
};

TEST_F(WindowsReplaceTest, AHiddenFileStaysHidden) {
  ASSERT_TRUE(SetFileAttributesW(L"Test.sav", FILE_ATTRIBUTE_HIDDEN));
  SaveRoster(saved);
  EXPECT_TRUE(GetFileAttributesW(L"Test.sav") & FILE_ATTRIBUTE_HIDDEN);
  ExpectSaved();
}

TEST_F(WindowsReplaceTest, TheAccessListStaysTheOldFiles) {
  if (UnderWine()) GTEST_SKIP() << "wine keeps no access list of its own for a file";
  // Protected, so that the folder's inherited entries do not mix in.
  ASSERT_TRUE(SetAccessList(kSaveFileName, L"D:P(A;;FA;;;WD)(A;;FR;;;BU)"));
  const std::wstring before = AccessListOf(kSaveFileName);
  SaveRoster(saved);
  EXPECT_EQ(AccessListOf(kSaveFileName), before);
  ExpectSaved();
}

TEST_F(WindowsReplaceTest, AnAlternateStreamIsKept) {
  if (!FolderHasStreams()) GTEST_SKIP() << "this file system has no alternate streams";
  test_support::WriteFile(L"Test.sav:note", "kept");
  SaveRoster(saved);
  EXPECT_EQ(test_support::ReadFile(L"Test.sav:note"), "kept");
  ExpectSaved();
}

// A replace could not write through the second name: both get the new contents.
TEST_F(WindowsReplaceTest, AHardLinkedFileIsSavedUnderBothNames) {
  ASSERT_TRUE(CreateHardLinkW(L"other.sav", L"Test.sav", nullptr));
  SaveRoster(saved);
  EXPECT_TRUE(test_support::ReadFile("other.sav") == EncodeRoster(saved));
  EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == EncodeRoster(saved));
  EXPECT_EQ(test_support::EntriesOf("."), (std::set<std::string>{"Test.sav", "other.sav"}));
}

}  // namespace
}  // namespace pocken
