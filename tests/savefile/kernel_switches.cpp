#include "tests/savefile/kernel_switches.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <system_error>

#include "tests/support/child_process.h"

namespace pocken::test_support {
namespace {

constexpr int kDeafTo[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The lock's name in the abstract namespace: a leading zero byte, then the text.
constexpr char kLockName[] = "tharnel-pocken-simulator/kernel-switches";

struct LockAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

const LockAddress& Address() {
  static const LockAddress lock = [] {
    LockAddress made;
    made.address.sun_family = AF_UNIX;
    std::copy(std::begin(kLockName), std::end(kLockName) - 1, made.address.sun_path + 1);
    made.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sizeof kLockName);
    return made;
  }();
  return lock;
}

const sockaddr* Name() {
  return reinterpret_cast<const sockaddr*>(&Address().address);
}

int NewSocket() {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
  return fd;
}

// The bound and listening socket, or -1 while another process holds the name.
int TryToBind() {
  const int fd = NewSocket();
  if (::bind(fd, Name(), Address().length) == 0) {
    if (::listen(fd, SOMAXCONN) != 0) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "listen");
    }
    return fd;
  }
  const int error = errno;
  ::close(fd);
  if (error != EADDRINUSE) throw std::system_error(error, std::generic_category(), "bind");
  return -1;
}

// Returns once the holder's socket is gone: a connection that it never accepts hangs up
// when the socket closes (a holder gone already refuses it).
void AwaitRelease() {
  const int fd = NewSocket();
  if (::connect(fd, Name(), Address().length) == 0) {
    pollfd watched{fd, POLLRDHUP, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
  }
  ::close(fd);
}

std::string SwitchFile(const std::string& name) {
  std::string file = "/proc/sys/" + name;
  std::replace(file.begin() + 10, file.end(), '.', '/');
  return file;
}

std::string ReadSwitch(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  char text[256];
  const ssize_t got = fd < 0 ? -1 : ::read(fd, text, sizeof text);
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (got < 0) throw std::system_error(error, std::generic_category(), "reading " + file);
  return std::string(text, static_cast<std::size_t>(got));
}

// Only what the guard may call between fork and _exit: no allocation, no lock.
void WriteSwitch(int fd, const std::string& value) {
  while (::pwrite(fd, value.data(), value.size(), 0) < 0 && errno == EINTR) {
  }
}

// Closes every file the guard inherited but those it needs, so that it holds no pipe
// another process waits on.
void CloseAllBut(std::vector<int> kept) {
  std::sort(kept.begin(), kept.end());
  unsigned first = 3;
  for (const int fd : kept) {
    if (static_cast<unsigned>(fd) > first) ::close_range(first, static_cast<unsigned>(fd) - 1, 0);
    first = std::max(first, static_cast<unsigned>(fd) + 1);
  }
  ::close_range(first, ~0U, 0);
}

}  // namespace

KernelSwitchLock::KernelSwitchLock() : socket_(TryToBind()) {
  while (socket_ < 0) {
    AwaitRelease();
    socket_ = TryToBind();
  }
}

std::optional<KernelSwitchLock> KernelSwitchLock::IfFree() {
  const int fd = TryToBind();
  if (fd < 0) return std::nullopt;
  return KernelSwitchLock(fd);
}

KernelSwitchLock::~KernelSwitchLock() {
  if (socket_ >= 0) ::close(socket_);
}

KernelSwitchLock::KernelSwitchLock(KernelSwitchLock&& other) noexcept : socket_(other.socket_) {
  other.socket_ = -1;
}

KernelSwitches::KernelSwitches(const Settings& settings) {
  lock_.emplace();
  std::vector<std::string> previous;
  for (const auto& [name, value] : settings) {
    const std::string file = SwitchFile(name);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      for (const int open : switches_) ::close(open);
      if (error == ENOENT) throw KernelRefusal("the kernel has no " + name);
      throw KernelRefusal("the kernel does not let this process set " + name + ": " +
                          std::generic_category().message(error));
    }
    switches_.push_back(fd);
    previous.push_back(ReadSwitch(file));
  }

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  std::vector<int> kept = switches_;
  kept.push_back(ends[0]);
  kept.push_back(lock_->socket_);
  // The guard is deaf to the signals that end a test run from the terminal, and out of the
  // test's process group; they stay blocked until it ignores them, so that none sent to the
  // group meanwhile ends it.
  sigset_t deaf;
  sigset_t before;
  ::sigemptyset(&deaf);
  for (const int signal : kDeafTo) ::sigaddset(&deaf, signal);
  ::pthread_sigmask(SIG_BLOCK, &deaf, &before);
  guard_ = ::fork();
  if (guard_ == 0) {
    // Holding the lock, it outlives the test process until every copy of the pipe's other
    // end is closed.
    for (const int signal : kDeafTo) ::signal(signal, SIG_IGN);
    ::setsid();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[1]);
    CloseAllBut(kept);
    for (char byte = 0;;) {
      const ssize_t got = ::read(ends[0], &byte, 1);
      if (got == 0 || (got < 0 && errno != EINTR)) break;
    }
    for (std::size_t n = 0; n < switches_.size(); ++n) WriteSwitch(switches_[n], previous[n]);
    ::_exit(0);
  }
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(ends[0]);
  release_ = ends[1];
  if (guard_ < 0) {
    PutBack();
    throw std::system_error(forkError, std::generic_category(), "fork");
  }

  for (std::size_t n = 0; n < settings.size(); ++n) {
    const std::string value = settings[n].second + "\n";
    if (::pwrite(switches_[n], value.data(), value.size(), 0) >= 0) continue;
    const int error = errno;
    PutBack();
    const std::string what = settings[n].first + " to " + settings[n].second;
    if (error == EINVAL) throw std::runtime_error("the kernel takes no " + what);
    throw KernelRefusal("the kernel does not let this process set " + what + ": " +
                        std::generic_category().message(error));
  }
}

KernelSwitches::~KernelSwitches() {
  PutBack();
}

void KernelSwitches::PutBack() {
  if (release_ < 0) return;
  ::close(release_);
  release_ = -1;
  while (guard_ > 0 && ::waitpid(guard_, nullptr, 0) < 0 && errno == EINTR) {
  }
  for (const int fd : switches_) ::close(fd);
  switches_.clear();
  lock_.reset();
}

}  // namespace pocken::test_support
