#pragma once

// File systems of their own for the save tests, mounted over a folder of the test: a small
// tmpfs (a disk that fills up, folder flags that need no particular host file system),
// btrfs and XFS on a loop device (flags and project ids of their own) and bindfs (a FUSE
// file system that refuses what some real ones refuse). They live in a mount
// namespace private to the test process, so that no mount reaches the rest of the machine,
// even from a test that dies; each is unmounted again when its object goes. What the kernel
// does not allow here (a container's) is a KernelRefusal, whose case is skipped.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace pocken::test_support {

// A mount that the kernel refuses (an AppArmor profile, a container without the
// capability) is its refusal; any other failure is the test's.
[[noreturn]] inline void ThrowMountError(int error, const std::string& what) {
  if (error == EPERM || error == EACCES) {
    throw KernelRefusal("the kernel does not let this process mount " + what + ": " +
                        std::generic_category().message(error));
  }
  throw std::system_error(error, std::generic_category(), "mounting " + what);
}

// Shows the file source at target too, as a container's single-file volume.
inline void BindMount(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    ThrowMountError(errno, "a file over another");
  }
}

// Why this process cannot mount, or "" once it is in a mount namespace of its own.
inline std::string EnterPrivateMounts() {
  static const std::string refusal = []() -> std::string {
    if (::geteuid() != 0) return "mounting a file system needs root";
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return "no private mount namespace: " + std::generic_category().message(errno);
    }
    return "";
  }();
  return refusal;
}

// A tmpfs of the given size over folder, with more of tmpfs's options.
class ScratchDisk {
 public:
  ScratchDisk(const std::filesystem::path& folder, std::size_t bytes, const std::string& more = "")
      : folder_(folder) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755" + more;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      ThrowMountError(errno, "a tmpfs");
    }
  }
  ~ScratchDisk() { ::umount2(folder_.c_str(), MNT_DETACH); }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

 private:
  std::filesystem::path folder_;
};

// A file system of the given type (btrfs, xfs) made in a sparse image file and mounted over
// folder through a loop device, which goes with the mount.
class LoopDisk {
 public:
  LoopDisk(const std::filesystem::path& image, const std::filesystem::path& folder,
           const std::string& type)
      : image_(image), folder_(folder), type_(type) {}
  ~LoopDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  LoopDisk(const LoopDisk&) = delete;
  LoopDisk& operator=(const LoopDisk&) = delete;

  // Why it cannot be mounted here, or "" once it is.
  std::string Mount() {
    constexpr std::uintmax_t kSize = 320 << 20;  // XFS's least is 300 MiB
    { std::ofstream(image_).flush(); }
    std::filesystem::resize_file(image_, kSize);
    const std::string quiet = " >/dev/null 2>&1";
    if (std::system(("mkfs." + type_ + " -q " + image_.string() + quiet).c_str()) != 0) {
      return "cannot make a " + type_ + " file system (mkfs." + type_ + " missing?)";
    }
    const std::string mount =
        "mount -o loop -t " + type_ + " " + image_.string() + " " + folder_.string() + quiet;
    if (std::system(mount.c_str()) != 0) return "the kernel cannot mount " + type_ + " here";
    mounted_ = true;
    return "";
  }

 private:
  std::filesystem::path image_;
  std::filesystem::path folder_;
  std::string type_;
  bool mounted_ = false;
};

// bindfs showing source at folder, with the given options; its daemon is a child of the
// test, which it does not outlive.
class Bindfs {
 public:
  Bindfs(const std::filesystem::path& source, const std::filesystem::path& folder,
         const std::vector<std::string>& options)
      : folder_(folder) {
    // A container may have no FUSE device, or may not let it be opened.
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
      throw KernelRefusal("no FUSE here: /dev/fuse: " + std::generic_category().message(errno));
    }
    ::close(fuse);
    std::vector<std::string> words = {"bindfs", "-f", "-o", "allow_other"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(source.string());
    words.push_back(folder.string());
    daemon_ = ::fork();
    if (daemon_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (daemon_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      ::execvp("bindfs", argv.data());
      ::_exit(127);
    }
    constexpr long kFuseMagic = 0x65735546;
    for (int wait = 0; wait < 500; ++wait) {
      struct statfs status {};
      if (::statfs(folder.c_str(), &status) == 0 && status.f_type == kFuseMagic) return;
      int exited = 0;
      if (::waitpid(daemon_, &exited, WNOHANG) == daemon_) {
        daemon_ = 0;
        throw std::runtime_error("bindfs did not start (is it installed?)");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(daemon_, SIGTERM);
    ::waitpid(daemon_, nullptr, 0);
    throw std::runtime_error("bindfs did not mount within five seconds");
  }
  ~Bindfs() {
    ::umount2(folder_.c_str(), MNT_DETACH);
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::kill(daemon_, SIGCONT);
      ::waitpid(daemon_, nullptr, 0);
    }
  }
  Bindfs(const Bindfs&) = delete;
  Bindfs& operator=(const Bindfs&) = delete;

  // Stops the daemon and lets it go on: meanwhile every call into the mount waits, as on a
  // network file system that stopped answering.
  void Stop() { ::kill(daemon_, SIGSTOP); }
  void Go() { ::kill(daemon_, SIGCONT); }
  // Ends the daemon as a crash would: every call into the mount fails from then on.
  void Crash() { ::kill(daemon_, SIGKILL); }

 private:
  std::filesystem::path folder_;
  pid_t daemon_ = 0;
};

}  // namespace pocken::test_support
