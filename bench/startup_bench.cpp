// Start-up time: from the exec of a probe to the end of its first paint, read as the one byte
// the probe writes then. The probes' paths come from the build.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

extern char** environ;

namespace pocken::bench {
namespace {

// Seconds from spawning probe to its report of the first paint; nothing when it reports none.
std::optional<double> SecondsToFirstPaint(const char* probe) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char* const arguments[] = {const_cast<char*>(probe), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, probe, &actions, nullptr, arguments, environ);
  ::close(pipeEnds[1]);
  char byte = 0;
  const bool painted = spawned == 0 && ::read(pipeEnds[0], &byte, 1) == 1;
  const auto end = std::chrono::steady_clock::now();

  ::close(pipeEnds[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) ::waitpid(child, nullptr, 0);
  if (!painted) return std::nullopt;
  return std::chrono::duration<double>(end - start).count();
}

void MeasureStartUp(benchmark::State& state, const char* probe) {
  for (auto _ : state) {
    const std::optional<double> seconds = SecondsToFirstPaint(probe);
    if (!seconds) {
      state.SkipWithError((std::string(probe) + " painted no window").c_str());
      break;
    }
    state.SetIterationTime(*seconds);
  }
}

BENCHMARK_CAPTURE(MeasureStartUp, MainWindow, POCKEN_FORM_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Floor: a bare Qt Widgets window of the same size.
BENCHMARK_CAPTURE(MeasureStartUp, BareWindowFloor, POCKEN_BARE_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
}  // namespace pocken::bench

int main(int argc, char** argv) {
  // Offscreen unless the caller chose a platform, say xcb to time a real window under X.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
