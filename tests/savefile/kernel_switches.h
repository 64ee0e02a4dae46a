#pragma once

// Switches of the kernel (/proc/sys) that a case sets for the whole machine while it runs.
// No namespace has switches of its own, and a checkout in another root on the same kernel (a
// chroot, a container) runs the same cases: they are set only under a lock that every root
// on the kernel sees, and put back even when the test process is killed.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pocken::test_support {

// The lock of the kernel's switches: the name of an abstract Unix socket, bound for as long
// as the lock is held. Such a name belongs to the network namespace, not to a root's files,
// and goes with the last process that holds the socket, however it ends.
class KernelSwitchLock {
 public:
  // Waits until no other process holds the lock.
  KernelSwitchLock();
  // The lock, when no other process holds it.
  static std::optional<KernelSwitchLock> IfFree();
  ~KernelSwitchLock();
  KernelSwitchLock(KernelSwitchLock&& other) noexcept;
  KernelSwitchLock& operator=(KernelSwitchLock&&) = delete;
  KernelSwitchLock(const KernelSwitchLock&) = delete;
  KernelSwitchLock& operator=(const KernelSwitchLock&) = delete;

 private:
  friend class KernelSwitches;  // its guard holds the socket too
  explicit KernelSwitchLock(int socket) : socket_(socket) {}
  int socket_;
};

// Sets switches, named as sysctl names them ("fs.protected_regular"), for as long as the
// object lives, under the lock. A guard process, forked before the first is set, holds the
// lock too and puts the old values back when the last end of a pipe it waits on closes: when
// the object goes, or when the test process ends in any other way.
class KernelSwitches {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  // Throws KernelRefusal when the kernel has no such switch or does not let this process set
  // it (a read-only /proc/sys in a container).
  explicit KernelSwitches(const Settings& settings);
  ~KernelSwitches();
  KernelSwitches(const KernelSwitches&) = delete;
  KernelSwitches& operator=(const KernelSwitches&) = delete;

 private:
  void PutBack();

  std::optional<KernelSwitchLock> lock_;
  std::vector<int> switches_;  // each switch's file, open for writing
  int release_ = -1;           // the guard's pipe
  pid_t guard_ = 0;
};

}  // namespace pocken::test_support
