// Saves against what a real disk puts in the way: limits, permissions, links, odd folders,
// file systems that fill up or refuse modes and attributes. Each case runs in a child
// process, so that resource limits, a changed working folder or a dropped privilege stay out
// of the test runner; the parent then looks at what is left.

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/savefile/at_call.h"
#include "tests/savefile/at_lock.h"
#include "tests/savefile/kernel_switches.h"
#include "tests/savefile/private_mount.h"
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
  for (Patient& patient : roster.patients) patient.healer.assign(length, 'L');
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

constexpr const char* kAccessList = "system.posix_acl_access";

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// An extended attribute's value, or "(none)".
std::string AttributeOf(const fs::path& file, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
  if (size < 0) return "(none)";
  value.resize(static_cast<std::size_t>(size));
  return value;
}

// Sets a file flag (chattr) of a file or folder.
void AddFlag(const fs::path& file, int flag) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  int flags = 0;
  const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  // Root without CAP_LINUX_IMMUTABLE, as in a container, may not set the append-only flag.
  if (!set && error == EPERM) {
    throw test_support::KernelRefusal("the kernel does not let this process set a file flag: " +
                                      std::generic_category().message(error));
  }
  if (!set) throw std::system_error(error, std::generic_category(), "chattr");
}

int FlagsOf(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  int flags = 0;
  if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
  if (fd >= 0) ::close(fd);
  return flags;
}

// Sets the folder's append-only flag (chattr +a): entries may be added, not renamed or
// removed.
void MakeAppendOnly(const fs::path& folder) {
  AddFlag(folder, FS_APPEND_FL);
}

// Fills the file system of the working folder up to the last byte.
void FillTheDisk() {
  std::ofstream filler("filler", std::ios::binary);
  const std::string block(4096, 'F');
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
  filler.clear();
  for (char byte = 'F'; filler.put(byte) && filler.flush();) {
  }
}

// Fills the file system of the working folder up to the last inode.
void FillTheInodes() {
  for (int n = 0;; ++n) {
    const std::string name = "i" + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 && errno == ENOSPC) return;
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "creating " + name);
    ::close(fd);
  }
}

// What the folder of the save lies on.
enum class Disk {
  kPlain,         // the test's own folder
  kMounts,        // the test's own folder, where the case may mount what it needs
  kSmall,         // a tmpfs of 64 KiB
  kFewInodes,     // a tmpfs of 64 KiB with 16 inodes
  kNoModes,       // bindfs refusing chmod and chown, over the folder "real"
  kNoAttributes,  // bindfs refusing to set extended attributes, over the folder "real"
  kBtrfs,         // btrfs on a loop device
  kXfs,           // XFS on a loop device
};

struct SaveObstacle {
  const char* name;
  Disk disk = Disk::kPlain;
  // Switches of the kernel in force while the case runs, as name and value; they are the
  // machine's, so the case needs root.
  test_support::KernelSwitches::Settings kernel = {};
  std::function<void()> asRoot = nullptr;      // in the child, before the user who saves takes over
  bool unprivileged = false;                   // the save needs permission checks that bite
  std::function<void()> setUp = [] {};         // in the child, as the user who saves
  const char* folder = "";                     // where the save runs, within the folder of the case
  const char* error = "";                      // the save's message, "" when it must succeed
  std::function<void(const fs::path&)> check;  // in the parent, in the folder of the case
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
  void SetUp() override {
    try {
      Prepare(GetParam());
    } catch (const test_support::KernelRefusal& refusal) {
      GTEST_SKIP() << refusal.what();
    }
  }

  void Prepare(const SaveObstacle& obstacle) {
    if (!obstacle.kernel.empty() && ::geteuid() != 0) {
      GTEST_SKIP() << "setting a switch of the kernel needs root";
    }
    if (obstacle.asRoot && ::geteuid() != 0) GTEST_SKIP() << "the case is set up by root";
    if (obstacle.disk != Disk::kPlain) {
      if (const std::string refusal = test_support::EnterPrivateMounts(); !refusal.empty()) {
        GTEST_SKIP() << refusal;
      }
    }
    const fs::path disk = directory.path() / "disk";
    const fs::path real = directory.path() / "real";
    switch (obstacle.disk) {
      case Disk::kPlain:
      case Disk::kMounts:
        break;
      case Disk::kSmall:
      case Disk::kFewInodes:
        fs::create_directory(disk);
        scratch.emplace(disk, 64 * 1024, obstacle.disk == Disk::kSmall ? "" : ",nr_inodes=16");
        break;
      case Disk::kNoModes:
      case Disk::kNoAttributes:
        fs::create_directory(disk);
        fs::create_directory(real);
        bindfs.emplace(real, disk,
                       obstacle.disk == Disk::kNoModes
                           ? std::vector<std::string>{"--chmod-deny", "--chown-deny"}
                           : std::vector<std::string>{"--xattr-ro"});
        break;
      case Disk::kBtrfs:
      case Disk::kXfs:
        fs::create_directory(disk);
        loop.emplace(directory.path() / "image", disk,
                     obstacle.disk == Disk::kBtrfs ? "btrfs" : "xfs");
        if (const std::string refusal = loop->Mount(); !refusal.empty()) GTEST_SKIP() << refusal;
        break;
    }
    if (obstacle.disk != Disk::kPlain && obstacle.disk != Disk::kMounts) fs::current_path(disk);
    if (!obstacle.kernel.empty()) switches.emplace(obstacle.kernel);
  }
  void TearDown() override { fs::current_path(directory.path()); }

  fs::path Folder() const { return fs::current_path(); }

  test_support::TemporaryDirectory directory;
  // Unmounted before the folder goes.
  std::optional<test_support::ScratchDisk> scratch;
  std::optional<test_support::Bindfs> bindfs;
  std::optional<test_support::LoopDisk> loop;
  std::optional<test_support::KernelSwitches> switches;
};

TEST_P(SaveObstacleTest, SavesOrRefusesAsAPlainRewriteWould) {
  const SaveObstacle& obstacle = GetParam();
  const fs::path folder = Folder();
  ChildProcess child([&](std::string& report) {
    PrepareSaving();
    if (obstacle.asRoot) obstacle.asRoot();
    if (obstacle.unprivileged) ChildProcess::DropToUnprivilegedUser();
    obstacle.setUp();
    if (*obstacle.folder != '\0') fs::current_path(obstacle.folder);
    report = test_support::ErrorOf([&] { SaveRoster(Saved()); }, "");
    return 0;
  });
  const ChildProcess::Outcome outcome = child.Wait(std::chrono::seconds(20));
  if (outcome.exitCode == ChildProcess::kRefused) GTEST_SKIP() << outcome.report;
  ASSERT_EQ(outcome.exitCode, 0) << outcome.report;
  EXPECT_EQ(outcome.report, Expected(obstacle.error, folder / obstacle.folder));
  obstacle.check(folder);
}

void ExpectSaved(const fs::path& file) {
  EXPECT_TRUE(test_support::ReadFile(file) == SavedBytes()) << file << " does not hold the save";
}
void ExpectPrevious(const fs::path& file) {
  EXPECT_TRUE(test_support::ReadFile(file) == PreviousBytes()) << file << " was changed";
}

// Just below the size of the save, for every file of the process.
void LimitFileSize() {
  const rlimit limit{SavedBytes().size() - 1, SavedBytes().size() - 1};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

// A file of the user who saves, as another user's link to it in a shared sticky folder
// (mode 1777), which the system refuses to follow for anybody but the link's owner.
void PlantLink(const char* target) {
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms(01777));
  fs::create_symlink(target, "shared/Test.sav");
  constexpr uid_t kAnotherUser = 1;  // daemon
  if (::lchown("shared/Test.sav", kAnotherUser, kAnotherUser) != 0) {
    throw std::system_error(errno, std::generic_category(), "lchown");
  }
}

// What another program saves over Test.sav.
const std::string& OtherBytes() {
  static const std::string bytes = EncodeRoster(test_support::SampleRoster("-other"));
  return bytes;
}

// Another program puts a new file in the place of Test.sav, as a save or a sync tool does.
void ReplaceByAnother() {
  test_support::WriteFile("other", OtherBytes());
  fs::rename("other", kSaveFileName);
}

void ExpectOwnedBy(const fs::path& file, uid_t user, gid_t group) {
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user);
  EXPECT_EQ(status.st_gid, group);
}

gid_t GroupId(const char* name) {
  const group* found = ::getgrnam(name);
  if (found == nullptr) throw std::runtime_error(std::string("no group ") + name);
  return found->gr_gid;
}

constexpr uid_t kDaemon = 1;  // a user other than nobody, with a group of its own
constexpr gid_t kUsers = 100;

void Chown(const fs::path& file, uid_t user, gid_t group) {
  if (::chown(file.c_str(), user, group) != 0) {
    throw std::system_error(errno, std::generic_category(), "chown " + file.string());
  }
}

void WriteSetting(const char* file, const std::string& value) {
  std::ofstream out(file);
  out << value;
  out.flush();
  if (!out) throw std::runtime_error(std::string("cannot write ") + file);
}

// Becomes the user daemon, in its own group and in the group users, and enters a user
// namespace that maps only the user and its own group, as `unshare --user
// --map-current-user` does: there, users and every other id are not mapped.
void EnterUserNamespaceAsDaemon() {
  const gid_t extra = kUsers;
  if (::setgroups(1, &extra) != 0 || ::setgid(kDaemon) != 0 || ::setuid(kDaemon) != 0 ||
      ::prctl(PR_SET_DUMPABLE, 1) != 0) {
    throw std::system_error(errno, std::generic_category(), "becoming daemon");
  }
  // Refused in a chroot, under a container's seccomp profile, or with
  // user.max_user_namespaces=0.
  if (::unshare(CLONE_NEWUSER) != 0) {
    throw test_support::KernelRefusal("no user namespace: " +
                                      std::generic_category().message(errno));
  }
  const std::string map = std::to_string(kDaemon) + " " + std::to_string(kDaemon) + " 1";
  WriteSetting("/proc/self/setgroups", "deny");
  WriteSetting("/proc/self/uid_map", map);
  WriteSetting("/proc/self/gid_map", map);
}

ino_t InodeOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    throw std::system_error(errno, std::generic_category(), "stat " + file.string());
  }
  return status.st_ino;
}

// The inode of Test.sav before the save, kept in the file "inode", so that the check sees
// whether the save replaced the file or rewrote it.
void RecordInode() {
  test_support::WriteFile("inode", std::to_string(InodeOf(kSaveFileName)));
}
ino_t RecordedInode() {
  return std::stoull(test_support::ReadFile("inode"));
}

// The report of a save whose new contents are at the name when the system fails to confirm
// them.
constexpr const char* kUnconfirmed =
    "File \"<path>\" was saved, but the system could not confirm it. Input/output error";

// A previous file longer than what the save writes.
void WriteLongerPrevious() {
  test_support::WriteFile(kSaveFileName, EncodeRoster(WithNamesOf(200)));
}

// Whether the file loads as what the save wrote.
void ExpectLoadsAsSaved(const fs::path& file) {
  Roster loaded;
  LoadRoster(loaded, file);
  EXPECT_TRUE(loaded == Saved()) << file << " does not load as the save";
}

// The project (quota) id of an XFS or ext4 file, as `xfs_io -c chproj` sets it.
std::uint32_t ProjectOf(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  fsxattr attributes{};
  const bool got = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0;
  if (fd >= 0) ::close(fd);
  if (!got) throw std::runtime_error("no project id for " + file.string());
  return attributes.fsx_projid;
}

void SetProject(const fs::path& file, std::uint32_t project) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  fsxattr attributes{};
  const bool set =
      fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0 &&
      (attributes.fsx_projid = project, ::ioctl(fd, FS_IOC_FSSETXATTR, &attributes) == 0);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!set) throw std::system_error(error, std::generic_category(), "chproj");
}

bool AnyFile(int fd) {
  return !test_support::IsFolder(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveObstacleTest,
    ::testing::Values(
        SaveObstacle{.name = "NewFileGetsTheUsualMode",
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0666 & ~CurrentUmask()));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "PrivateFileStaysPrivate",
                     .setUp = [] { WritePrevious(kSaveFileName, fs::perms(0600)); },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0600));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{
            .name = "GroupReadableFileKeepsItsMode",
            .setUp = [] { WritePrevious(kSaveFileName, fs::perms(0640)); },
            .check = [](const fs::path&) { EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0640)); }},
        SaveObstacle{.name = "LinkIsFollowedAndKept",
                     .setUp =
                         [] {
                           fs::create_directory("elsewhere");
                           WritePrevious("elsewhere/real.sav", fs::perms(0600));
                           fs::create_symlink("elsewhere/real.sav", kSaveFileName);
                         },
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                           ExpectSaved("elsewhere/real.sav");
                           EXPECT_EQ(ModeOf("elsewhere/real.sav"), fs::perms(0600));
                           EXPECT_EQ(test_support::EntriesOf("elsewhere"),
                                     std::set<std::string>{"real.sav"});
                         }},
        // Forty links are as many as the system follows.
        SaveObstacle{.name = "ChainOfFortyLinksEndsAtItsTarget",
                     .setUp =
                         [] {
                           WritePrevious("real.sav");
                           test_support::ChainOfLinks(kSaveFileName, 40, fs::absolute("real.sav"));
                         },
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                           EXPECT_TRUE(fs::is_symlink("link39"));
                           ExpectSaved("real.sav");
                           EXPECT_EQ(Entries().size(), 41u);
                         }},
        SaveObstacle{.name = "ChainOfFortyOneLinksIsRefused",
                     .setUp =
                         [] {
                           WritePrevious("real.sav");
                           test_support::ChainOfLinks(kSaveFileName, 41, "real.sav");
                         },
                     .error = "Cannot create file \"<path>\". Too many levels of symbolic links",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious("real.sav");
                           for (const std::string& name : Entries()) {
                             EXPECT_TRUE(name == "real.sav" || fs::is_symlink(name)) << name;
                           }
                           EXPECT_EQ(Entries().size(), 42u);
                         }},
        SaveObstacle{.name = "DanglingLinkCreatesItsTarget",
                     .setUp = [] { fs::create_symlink("created.sav", kSaveFileName); },
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                           ExpectSaved("created.sav");
                           EXPECT_EQ(ModeOf("created.sav"), fs::perms(0666 & ~CurrentUmask()));
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "created.sav"}));
                         }},
        SaveObstacle{.name = "LinkPlantedInASharedFolderIsRefused",
                     .kernel = {{"fs.protected_symlinks", "1"}},
                     .asRoot = [] { PlantLink("../mine.sav"); },
                     .unprivileged = true,
                     .setUp = [] { WritePrevious("mine.sav"); },
                     .folder = "shared",
                     .error = "Cannot create file \"<path>\". Permission denied",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious("mine.sav");
                           EXPECT_TRUE(fs::is_symlink("shared/Test.sav"));
                           EXPECT_EQ(test_support::EntriesOf("shared"),
                                     std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{
            .name = "DanglingLinkPlantedInASharedFolderIsRefused",
            .kernel = {{"fs.protected_symlinks", "1"}},
            .asRoot = [] { PlantLink("../created.sav"); },
            .unprivileged = true,
            .folder = "shared",
            .error = "Cannot create file \"<path>\". Permission denied",
            .check =
                [](const fs::path&) { EXPECT_EQ(Entries(), std::set<std::string>{"shared"}); }},
        SaveObstacle{.name = "ReadOnlyFileIsRefused",
                     .unprivileged = true,
                     .setUp = [] { WritePrevious(kSaveFileName, fs::perms(0444)); },
                     .error = "Cannot create file \"<path>\". Permission denied",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious(kSaveFileName);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0444));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "ReadOnlyFolderWithWritableFileIsRewrittenInPlace",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           fs::permissions(".", fs::perms(0555));
                         },
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // In place, the old bytes stay whole unless the rewrite is sure to finish.
        SaveObstacle{.name = "InPlaceRewriteBeyondTheSizeLimitKeepsTheOldFile",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           fs::permissions(".", fs::perms(0555));
                           LimitFileSize();
                         },
                     .error = "Cannot write file \"<path>\". File too large",
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectPrevious(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "InPlaceRewriteOnAFullDiskKeepsTheOldFile",
                     .disk = Disk::kSmall,
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           FillTheDisk();
                           fs::permissions(".", fs::perms(0555));
                         },
                     .error = "Cannot write file \"<path>\". No space left on device",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious(kSaveFileName);
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "filler"}));
                         }},
        SaveObstacle{.name = "FullDiskKeepsTheOldFile",
                     .disk = Disk::kSmall,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           FillTheDisk();
                         },
                     .error = "Cannot write file \"<path>\". No space left on device",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious(kSaveFileName);
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "filler"}));
                         }},
        // Entries may be added there, but none renamed or removed: a temporary could never go.
        SaveObstacle{.name = "AppendOnlyFolderIsRewrittenInPlace",
                     .disk = Disk::kSmall,
                     .asRoot =
                         [] {
                           WritePrevious(kSaveFileName);
                           MakeAppendOnly(".");
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "ReadOnlyFolderWithoutFileIsRefused",
                     .unprivileged = true,
                     .setUp = [] { fs::permissions(".", fs::perms(0555)); },
                     .error = "Cannot create file \"<path>\". Permission denied",
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           EXPECT_TRUE(Entries().empty());
                         }},
        SaveObstacle{.name = "FolderInPlaceOfTheFileIsRefused",
                     .setUp =
                         [] {
                           fs::create_directory(kSaveFileName);
                           test_support::WriteFile(fs::path(kSaveFileName) / "keep", "user data");
                         },
                     .error = "Cannot create file \"<path>\". Is a directory",
                     .check =
                         [](const fs::path&) {
                           EXPECT_EQ(test_support::EntriesOf(kSaveFileName),
                                     std::set<std::string>{"keep"});
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "LinkToAFolderIsRefused",
                     .setUp =
                         [] {
                           fs::create_directory("elsewhere");
                           fs::create_symlink("elsewhere", kSaveFileName);
                         },
                     .error = "Cannot create file \"<path>\". Is a directory",
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_empty("elsewhere"));
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "elsewhere"}));
                         }},
        SaveObstacle{.name = "FifoIsRefusedAtOnce",
                     .setUp = [] { ASSERT_EQ(::mkfifo("Test.sav", 0644), 0); },
                     .error = "Cannot create file \"<path>\". Not a regular file",
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_fifo(kSaveFileName));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{
            .name = "AnotherSavesTemporaryIsLeftAlone",
            .setUp =
                [] {
                  WritePrevious(kSaveFileName);
                  test_support::WriteFile("Test.sav.12345.tmp", "being written");
                },
            .check =
                [](const fs::path&) {
                  ExpectSaved(kSaveFileName);
                  EXPECT_EQ(test_support::ReadFile("Test.sav.12345.tmp"), "being written");
                  EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "Test.sav.12345.tmp"}));
                }},
        // "reference" has what Test.sav had before the save.
        SaveObstacle{.name = "AccessListAndAttributesAreKept",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           WritePrevious("reference");
                           Run("setfacl -m u:nobody:rw Test.sav reference");
                           Run("setfattr -n user.note -v kept Test.sav");
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(AttributeOf("reference", kAccessList), "(none)");
                           EXPECT_EQ(AttributeOf(kSaveFileName, kAccessList),
                                     AttributeOf("reference", kAccessList));
                           EXPECT_EQ(ModeOf(kSaveFileName), ModeOf("reference"));
                           EXPECT_EQ(AttributeOf(kSaveFileName, "user.note"), "kept");
                         }},
        // A new file could not have the list: the old one keeps it, and its mode (the group
        // bits show the list's mask, rw), and takes the new bytes in place.
        SaveObstacle{.name = "AccessListThatCannotBeCopiedIsKeptByARewrite",
                     .disk = Disk::kNoAttributes,
                     .setUp =
                         [] {
                           WritePrevious("../real/Test.sav", fs::perms(0640));
                           Run("setfacl -m u:nobody:rw ../real/Test.sav");
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(AttributeOf(kSaveFileName, kAccessList), "(none)");
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0660));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // As on a FAT stick: a new file would stay as private as it was made, so the old one
        // keeps its mode and takes the new bytes in place.
        SaveObstacle{.name = "FileSystemWithoutModesKeepsTheModeByARewrite",
                     .disk = Disk::kNoModes,
                     .setUp = [] { WritePrevious("../real/Test.sav"); },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0644));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // Another program replaces or removes Test.sav between the save's open and its lock:
        // the save starts over at the name, and never reports bytes that no name holds.
        SaveObstacle{.name = "FileReplacedBeforeTheLockIsSavedAtTheName",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtLock(ReplaceByAnother);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "FileRemovedBeforeTheLockIsSavedAtTheName",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtLock([] { fs::remove(kSaveFileName); });
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "FileReplacedAtEveryAttemptIsAnError",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtLock(ReplaceByAnother, 100);
                         },
                     .error = "Cannot write file \"<path>\". The file was moved or replaced by "
                              "another program",
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(test_support::ReadFile(kSaveFileName) == OtherBytes());
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "FailedSaveThroughADanglingLinkLeavesItDangling",
                     .setUp =
                         [] {
                           fs::create_symlink("created.sav", kSaveFileName);
                           LimitFileSize();
                         },
                     .error = "Cannot write file \"<path>\". File too large",
                     .check =
                         [](const fs::path&) {
                           EXPECT_TRUE(fs::is_symlink(kSaveFileName));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // In a rootless container: the file's group is not mapped there, so no new file can
        // have it; the old one takes the bytes.
        SaveObstacle{.name = "GroupUnmappedInAUserNamespaceIsKeptByARewrite",
                     .asRoot =
                         [] {
                           Chown(".", kDaemon, kDaemon);
                           WritePrevious(kSaveFileName, fs::perms(0660));
                           Chown(kSaveFileName, kDaemon, kUsers);
                           EnterUserNamespaceAsDaemon();
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           ExpectOwnedBy(kSaveFileName, kDaemon, kUsers);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0660));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "AccessListOfAnUnmappedUserIsKeptByARewrite",
                     .asRoot =
                         [] {
                           Chown(".", kDaemon, kDaemon);
                           WritePrevious(kSaveFileName, fs::perms(0640));
                           Chown(kSaveFileName, kDaemon, kDaemon);
                           Run("setfacl -m u:bin:rw Test.sav");
                           WritePrevious("reference", fs::perms(0640));
                           Run("setfacl -m u:bin:rw reference");
                           EnterUserNamespaceAsDaemon();
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(AttributeOf(kSaveFileName, kAccessList),
                                     AttributeOf("reference", kAccessList));
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0660));
                         }},
        // With fs.protected_regular, the system lets nobody open a file that another user
        // planted in a shared sticky folder to write it, as `echo x > Test.sav` finds.
        SaveObstacle{.name = "FilePlantedInASharedFolderIsRefused",
                     .kernel = {{"fs.protected_regular", "1"}},
                     .asRoot =
                         [] {
                           fs::create_directory("shared");
                           fs::permissions("shared", fs::perms(01777));
                           WritePrevious("shared/Test.sav", fs::perms(0602));
                           Chown("shared/Test.sav", kDaemon, kDaemon);
                         },
                     .unprivileged = true,
                     .folder = "shared",
                     .error = "Cannot create file \"<path>\". Permission denied",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious("shared/Test.sav");
                           EXPECT_EQ(test_support::EntriesOf("shared"),
                                     std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "FilePlantedInASharedGroupFolderIsRefused",
                     .kernel = {{"fs.protected_regular", "2"}},
                     .asRoot =
                         [] {
                           fs::create_directory("shared");
                           Chown("shared", 0, GroupId("nogroup"));
                           fs::permissions("shared", fs::perms(01770));
                           WritePrevious("shared/Test.sav", fs::perms(0666));
                           Chown("shared/Test.sav", kDaemon, GroupId("nogroup"));
                         },
                     .unprivileged = true,
                     .folder = "shared",
                     .error = "Cannot create file \"<path>\". Permission denied",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious("shared/Test.sav");
                           EXPECT_EQ(test_support::EntriesOf("shared"),
                                     std::set<std::string>{"Test.sav"});
                         }},
        // Only the file's or the folder's owner may rename in a sticky folder.
        SaveObstacle{.name = "AnotherUsersFileInASharedStickyFolderIsRewrittenInPlace",
                     .kernel = {{"fs.protected_regular", "0"}},
                     .asRoot =
                         [] {
                           fs::create_directory("shared");
                           fs::permissions("shared", fs::perms(01777));
                           WritePrevious("shared/Test.sav", fs::perms(0666));
                           Chown("shared/Test.sav", kDaemon, kDaemon);
                         },
                     .unprivileged = true,
                     .folder = "shared",
                     .check =
                         [](const fs::path&) {
                           ExpectSaved("shared/Test.sav");
                           ExpectOwnedBy("shared/Test.sav", kDaemon, kDaemon);
                           EXPECT_EQ(ModeOf("shared/Test.sav"), fs::perms(0666));
                           EXPECT_EQ(test_support::EntriesOf("shared"),
                                     std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "AnotherUsersFileInAStickyGroupFolderIsRewrittenInPlace",
                     .kernel = {{"fs.protected_regular", "0"}},
                     .asRoot =
                         [] {
                           fs::create_directory("shared");
                           Chown("shared", 0, GroupId("nogroup"));
                           fs::permissions("shared", fs::perms(01770));
                           WritePrevious("shared/Test.sav", fs::perms(0660));
                           Chown("shared/Test.sav", kDaemon, GroupId("nogroup"));
                         },
                     .unprivileged = true,
                     .folder = "shared",
                     .check =
                         [](const fs::path&) {
                           ExpectSaved("shared/Test.sav");
                           ExpectOwnedBy("shared/Test.sav", kDaemon, GroupId("nogroup"));
                           EXPECT_EQ(ModeOf("shared/Test.sav"), fs::perms(0660));
                           EXPECT_EQ(test_support::EntriesOf("shared"),
                                     std::set<std::string>{"Test.sav"});
                         }},
        // A container's single-file volume: the mount cannot be renamed over.
        SaveObstacle{.name = "BindMountedFileIsRewrittenInPlace",
                     .disk = Disk::kMounts,
                     .asRoot =
                         [] {
                           WritePrevious("volume.sav");
                           test_support::WriteFile(kSaveFileName, "");
                           test_support::BindMount("volume.sav", kSaveFileName);
                         },
                     .check =
                         [](const fs::path&) {
                           ::umount2("Test.sav", MNT_DETACH);
                           ExpectSaved("volume.sav");
                           EXPECT_EQ(test_support::ReadFile(kSaveFileName), "");
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "volume.sav"}));
                         }},
        // Write and search, but no read: files may be made and renamed there.
        SaveObstacle{.name = "WriteOnlyFolderWithoutFileGetsANewOne",
                     .unprivileged = true,
                     .setUp = [] { fs::permissions(".", fs::perms(0300)); },
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "WriteOnlyFolderWithFileIsReplaced",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           RecordInode();
                           fs::permissions(".", fs::perms(0300));
                         },
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(InodeOf(kSaveFileName), RecordedInode());
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "inode"}));
                         }},
        // A name of 255 bytes, as long as a name may be: the temporary's name is short.
        SaveObstacle{.name = "LinkToALongNamedFileIsSaved",
                     .setUp =
                         [] {
                           const std::string name = std::string(251, 'L') + ".sav";
                           WritePrevious(name);
                           fs::create_symlink(name, kSaveFileName);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(std::string(251, 'L') + ".sav");
                           EXPECT_EQ(Entries(), (std::set<std::string>{
                                                    "Test.sav", std::string(251, 'L') + ".sav"}));
                         }},
        // A save killed between the link of its temporary and the rename left it; nobody
        // holds its lock.
        SaveObstacle{.name = "AbandonedTemporaryGoesWithTheNextSave",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::WriteFile(".pocken-00000000deadbeef.tmp", "abandoned");
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // Root saved a file of daemon's, and was killed at the rename: the temporary had
        // become daemon's already.
        SaveObstacle{.name = "AbandonedTemporaryOfAnotherOwnerGoesWithTheNextSave",
                     .asRoot =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::WriteFile(".pocken-00000000deadbeef.tmp", "abandoned");
                           Chown(".pocken-00000000deadbeef.tmp", kDaemon, kDaemon);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // The system lets nobody remove daemon's file from a sticky folder that neither owns.
        SaveObstacle{.name = "AnotherUsersTemporaryInASharedStickyFolderIsLeftAlone",
                     .asRoot =
                         [] {
                           fs::create_directory("shared");
                           fs::permissions("shared", fs::perms(01777));
                           test_support::WriteFile("shared/.pocken-00000000deadbeef.tmp", "theirs");
                           fs::permissions("shared/.pocken-00000000deadbeef.tmp", fs::perms(0644));
                           Chown("shared/.pocken-00000000deadbeef.tmp", kDaemon, kDaemon);
                         },
                     .unprivileged = true,
                     .folder = "shared",
                     .check =
                         [](const fs::path&) {
                           ExpectSaved("shared/Test.sav");
                           EXPECT_EQ(test_support::ReadFile("shared/.pocken-00000000deadbeef.tmp"),
                                     "theirs");
                         }},
        SaveObstacle{.name = "TemporaryOfARunningSaveIsLeftAlone",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::WriteFile(".pocken-00000000deadbeef.tmp", "being written");
                           // Held, as the running save holds it, until the child ends.
                           const int held = ::open(".pocken-00000000deadbeef.tmp", O_RDONLY);
                           if (held < 0 || ::flock(held, LOCK_EX) != 0) {
                             throw std::runtime_error("cannot hold the temporary");
                           }
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(test_support::ReadFile(".pocken-00000000deadbeef.tmp"),
                                     "being written");
                         }},
        // A new file of nobody's would be in nobody's group: the old one keeps adm's.
        SaveObstacle{.name = "GroupTheSaverIsNotInIsKeptByARewrite",
                     .asRoot =
                         [] {
                           WritePrevious(kSaveFileName, fs::perms(0640));
                           Chown(kSaveFileName, 65534, GroupId("adm"));
                         },
                     .unprivileged = true,
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           ExpectOwnedBy(kSaveFileName, 65534, GroupId("adm"));
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0640));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "OutOfInodesIsRewrittenInPlace",
                     .disk = Disk::kFewInodes,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           FillTheInodes();
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           for (const std::string& name : Entries()) {
                             EXPECT_TRUE(name == "Test.sav" || name.starts_with("i")) << name;
                           }
                         }},
        SaveObstacle{.name = "NoDumpFlagIsKept",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           AddFlag(kSaveFileName, FS_NODUMP_FL);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(FlagsOf(kSaveFileName) & FS_NODUMP_FL, 0);
                         }},
        // Until the rename, a failure leaves the old file as it was.
        SaveObstacle{.name = "SyncOfTheTemporaryFailingKeepsTheOldFile",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtCall(
                               test_support::Call::kFsync, AnyFile, [] {}, EIO);
                         },
                     .error = "Cannot write file \"<path>\". Input/output error",
                     .check =
                         [](const fs::path&) {
                           ExpectPrevious(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // After it, the name leads to the new contents and the old are gone: the report says
        // so, and what the system could not confirm.
        SaveObstacle{.name = "FolderSyncFailingAfterTheRenameSaysTheFileIsSaved",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtCall(
                               test_support::Call::kFsync, test_support::IsFolder, [] {}, EIO);
                         },
                     .error = kUnconfirmed,
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "CloseFailingAfterTheRenameSaysTheFileIsSaved",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtCall(
                               test_support::Call::kClose, test_support::IsTheSaveFile, [] {}, EIO);
                         },
                     .error = kUnconfirmed,
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // In place, once every byte is written: a tail that the truncation could not cut
        // lies after the counters, which a load ignores.
        SaveObstacle{.name = "TruncationFailingInARewriteSaysTheFileIsSaved",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WriteLongerPrevious();
                           fs::permissions(".", fs::perms(0555));
                           test_support::AtCall(
                               test_support::Call::kFtruncate, AnyFile, [] {}, EIO);
                         },
                     .error = kUnconfirmed,
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectLoadsAsSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "SyncFailingInARewriteSaysTheFileIsSaved",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WriteLongerPrevious();
                           fs::permissions(".", fs::perms(0555));
                           test_support::AtCall(
                               test_support::Call::kFsync, AnyFile, [] {}, EIO);
                         },
                     .error = kUnconfirmed,
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectSaved(kSaveFileName);
                         }},
        SaveObstacle{.name = "CloseFailingAfterARewriteSaysTheFileIsSaved",
                     .unprivileged = true,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           fs::permissions(".", fs::perms(0555));
                           test_support::AtCall(
                               test_support::Call::kClose, test_support::IsTheSaveFile, [] {}, EIO);
                         },
                     .error = kUnconfirmed,
                     .check =
                         [](const fs::path& folder) {
                           fs::permissions(folder, fs::perms(0755));
                           ExpectSaved(kSaveFileName);
                         }},
        // Another program changes the file's mode or access list while the save writes its
        // temporary: the file keeps what it has at the rename.
        SaveObstacle{.name = "ModeChangedDuringTheSaveIsKept",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtCall(test_support::Call::kFsync, AnyFile, [] {
                             fs::permissions(kSaveFileName, fs::perms(0600));
                           });
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0600));
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "AccessListSetDuringTheSaveIsKept",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           test_support::AtCall(test_support::Call::kFsync, AnyFile,
                                                [] { Run("setfacl -m u:nobody:rw Test.sav"); });
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(AttributeOf(kSaveFileName, kAccessList), "(none)");
                           EXPECT_EQ(ModeOf(kSaveFileName), fs::perms(0664));
                         }},
        // Too full for a temporary, but the new contents fit in the old file's blocks.
        SaveObstacle{.name = "FullDiskWithRoomInTheOldFileIsRewrittenInPlace",
                     .disk = Disk::kSmall,
                     .setUp =
                         [] {
                           WriteLongerPrevious();
                           FillTheDisk();
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(Entries(), (std::set<std::string>{"Test.sav", "filler"}));
                         }},
        // btrfs's no-copy-on-write flag (chattr +C) is set on an empty file, and kept.
        SaveObstacle{.name = "NoCopyOnWriteFlagIsKept",
                     .disk = Disk::kBtrfs,
                     .setUp =
                         [] {
                           test_support::WriteFile(kSaveFileName, "");
                           AddFlag(kSaveFileName, FS_NOCOW_FL);
                           WritePrevious(kSaveFileName);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_NE(FlagsOf(kSaveFileName) & FS_NOCOW_FL, 0);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        SaveObstacle{.name = "ProjectIdIsKept",
                     .disk = Disk::kXfs,
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           SetProject(kSaveFileName, 42);
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           EXPECT_EQ(ProjectOf(kSaveFileName), 42u);
                           EXPECT_EQ(Entries(), std::set<std::string>{"Test.sav"});
                         }},
        // A replace could not write through the second name.
        SaveObstacle{.name = "HardLinkedFileIsSavedUnderBothNames",
                     .setUp =
                         [] {
                           WritePrevious(kSaveFileName);
                           fs::create_hard_link(kSaveFileName, "other.sav");
                         },
                     .check =
                         [](const fs::path&) {
                           ExpectSaved(kSaveFileName);
                           ExpectSaved("other.sav");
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
