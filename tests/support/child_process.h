#pragma once

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pocken::test_support {

// What a case throws when the kernel does not let it do what it needs here (a user or mount
// namespace, a mount, FUSE, a switch of the kernel), as in a chroot or a container: the case
// is skipped with the reason instead of failing.
class KernelRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a body in a forked copy of the test process, for faults that must not reach the test
// runner itself (resource limits) or that need a second process. The body returns the
// child's exit code and may leave a text in report, which comes back through a pipe.
class ChildProcess {
 public:
  using Body = std::function<int(std::string& report)>;

  struct Outcome {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;     // the signal that ended it, if one did
    std::string report;
  };

  // The exit code of a child whose body threw; the report holds the exception's text.
  static constexpr int kThrew = 125;
  // The exit code of a child whose body threw a KernelRefusal; the report holds its reason.
  static constexpr int kRefused = 77;

  explicit ChildProcess(const Body& body) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
      ::close(ends[0]);
      RunChild(body, ends[1]);
    }
    ::close(ends[1]);
    reportEnd_ = ends[0];
  }

  ~ChildProcess() {
    if (pid_ > 0) Wait();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits until the child ends; one that is still running at the deadline is killed, so that
  // a hang fails the test instead of stalling the run, and its report says so.
  Outcome Wait(std::chrono::milliseconds deadline = std::chrono::minutes(5)) {
    Outcome outcome;
    const auto end = std::chrono::steady_clock::now() + deadline;
    char buffer[512];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd watched{reportEnd_, POLLIN, 0};
      const int ready = left.count() > 0 ? ::poll(&watched, 1, static_cast<int>(left.count())) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        ::kill(pid_, SIGKILL);
        outcome.report = "still running after " + std::to_string(deadline.count()) + " ms";
        break;
      }
      const ssize_t got = ::read(reportEnd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reportEnd_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
  }

  // For a signal from outside, as from a user or a test runner that gives up.
  pid_t Pid() const { return pid_; }

  // For a body that must meet the system's permission checks, which do not bite for root:
  // when the tests run as root, the child becomes the user "nobody", and the current
  // directory becomes that user's so that the body can set up its files there.
  static void DropToUnprivilegedUser() {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) throw std::runtime_error("no user nobody");
    if (::chown(".", nobody->pw_uid, nobody->pw_gid) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
      throw std::system_error(errno, std::generic_category(), "dropping to nobody");
    }
  }

 private:
  // Never returns into the test runner: _exit skips its handlers and destructors, which
  // belong to the parent (the temporary directory above all).
  [[noreturn]] static void RunChild(const Body& body, int reportEnd) {
    std::string report;
    int exitCode = 0;
    try {
      exitCode = body(report);
    } catch (const KernelRefusal& refusal) {
      report = refusal.what();
      exitCode = kRefused;
    } catch (const std::exception& error) {
      report = error.what();
      exitCode = kThrew;
    }
    for (std::size_t sent = 0; sent < report.size();) {
      const ssize_t put = ::write(reportEnd, report.data() + sent, report.size() - sent);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::_exit(exitCode);
  }

  pid_t pid_ = 0;
  int reportEnd_ = -1;
};

}  // namespace pocken::test_support
