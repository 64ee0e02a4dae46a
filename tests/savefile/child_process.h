#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>
#include <system_error>

namespace pocken::testing {

// Runs a body in a forked copy of the test process, for faults that must not reach the test
// runner itself (resource limits) or that need a second process. The body returns the
// child's exit code and may leave a text in report, which comes back through a pipe.
class ChildProcess {
 public:
  using Body = std::function<int(std::string& report)>;

  struct Outcome {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string report;
  };

  // The exit code of a child whose body threw; the report holds the exception's text.
  static constexpr int kThrew = 125;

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

  Outcome Wait() {
    Outcome outcome;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(reportEnd_, buffer, sizeof buffer)) != 0) {
      if (got > 0) outcome.report.append(buffer, static_cast<std::size_t>(got));
      if (got < 0 && errno != EINTR) break;
    }
    ::close(reportEnd_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
  }

 private:
  // Never returns into the test runner: _exit skips its handlers and destructors, which
  // belong to the parent (the temporary directory above all).
  [[noreturn]] static void RunChild(const Body& body, int reportEnd) {
    std::string report;
    int exitCode = 0;
    try {
      exitCode = body(report);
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

}  // namespace pocken::testing
