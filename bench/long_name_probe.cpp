// By hand: the window with a save file whose first patient has one very long name. Starts as
// the program does, then times "Laden" up to the end of the paint that follows it, "Nächster Tag"
// with its paint (how soon the window answers again) and "Speichern", and reports the peak
// memory of the process beside the size of the file.
//
//   long_name_probe [MiB]    the length of the name, 16 MiB unless given; "max" (or more) for
//                            the longest that loads, which makes a file of kLargestSaveFile
//
// It works in a fresh temporary directory, which it removes at the end.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

#include "model/roster.h"
#include "savefile/save_file.h"
#include "savefile/save_format.h"
#include "tests/support/window_control.h"
#include "window/program.h"

namespace pocken::bench {
namespace {

namespace fs = std::filesystem;

// Counts the paints of a widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints() const { return paints_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

std::int64_t NameLength(int argc, char** argv) {
  constexpr auto kLongest = static_cast<std::int64_t>(kLargestSaveFile - kEmptyRosterFileSize);
  if (argc < 2) return std::int64_t{16} << 20;
  const std::string given = argv[1];
  if (given == "max") return kLongest;
  return std::min<std::int64_t>(std::stoll(given) << 20, kLongest);
}

// A save file of 137 records in which patient 1 holds a name of length bytes ("abc...z" over
// and over), written piece by piece so that the probe never holds the name itself.
void WriteSaveFile(const fs::path& file, std::int64_t length) {
  Roster roster;
  for (int n = 1; n <= kPatientCount; ++n) roster.patients[n] = Patient{n, 20, 5, "", false};
  const std::string empty = EncodeRoster(roster);
  // Patient 1's record opens the file: ID, LeP and Krankheitstag, then the name's length.
  constexpr std::size_t kLengthAt = 12;
  std::ofstream out(file, std::ios::binary);
  out.write(empty.data(), kLengthAt);
  const auto bits = static_cast<std::uint32_t>(length);
  for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((bits >> shift) & 0xFF));
  std::string piece(std::size_t{1} << 20, '\0');
  for (std::size_t k = 0; k < piece.size(); ++k) piece[k] = static_cast<char>('a' + k % 26);
  for (std::int64_t left = length; left > 0;) {
    const auto now = static_cast<std::streamsize>(std::min<std::int64_t>(left, piece.size()));
    out.write(piece.data(), now);
    left -= now;
  }
  out.write(empty.data() + kLengthAt + 4,
            static_cast<std::streamsize>(empty.size() - kLengthAt - 4));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

double PeakMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives KiB
}

// Runs action, then the event loop until grid's cells have been painted again.
double SecondsUntilPainted(QAbstractItemView& grid, const std::function<void()>& action) {
  PaintCounter counter(*grid.viewport());
  QElapsedTimer timer;
  timer.start();
  action();
  while (counter.paints() == 0 && timer.elapsed() < 600'000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double Seconds(const std::function<void()>& action) {
  QElapsedTimer timer;
  timer.start();
  action();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Floor of the load: the whole file in one read.
double SecondsToReadOnce(const fs::path& file) {
  return Seconds([&] {
    std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

int Run(int argc, char** argv) {
  const std::int64_t length = NameLength(argc, argv);
  const fs::path directory =
      fs::temp_directory_path() / ("long_name_probe." + std::to_string(::getpid()));
  fs::create_directory(directory);
  fs::current_path(directory);
  const fs::path file = directory / std::string(kSaveFileName);
  WriteSaveFile(file, length);
  const std::uintmax_t fileSize = fs::file_size(file);

  std::unique_ptr<Program> program;
  const double shown = Seconds([&] { program = StartProgram(argc, argv); });
  if (!program) return EXIT_FAILURE;
  const MainWindow& window = *program->window;
  const Roster& roster = program->game.roster();
  auto& patientGrid = test_support::WindowControl<QTableWidget>(window, "patientGrid");
  // Until the command is done: Speichern and Laden end on the window's thread after their
  // work, which the busy cursor shows.
  const auto click = [&](const char* button) {
    test_support::WindowControl<QPushButton>(window, button).click();
    while (QApplication::overrideCursor() != nullptr) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  };
  const double painted = shown + SecondsUntilPainted(patientGrid, [] {});
  const double startPeak = PeakMiB();

  const double loaded = Seconds([&] { click("loadButton"); });
  const double loadedAndPainted = loaded + SecondsUntilPainted(patientGrid, [] {});
  const double loadPeak = PeakMiB();
  const bool wholeName = roster.patients[1].healer.size() == static_cast<std::size_t>(length);
  const double nextDay = SecondsUntilPainted(patientGrid, [&] { click("nextDayButton"); });
  const double saved = Seconds([&] { click("saveButton"); });
  const double savePeak = PeakMiB();
  const bool sameSize = fs::file_size(file) == fileSize;
  const double floor = SecondsToReadOnce(file);

  std::printf("name of %lld bytes, file of %.1f MiB (%s, %s)\n", static_cast<long long>(length),
              static_cast<double>(fileSize) / (1 << 20),
              wholeName ? "loaded whole" : "NOT LOADED WHOLE",
              sameSize ? "saved at the same size" : "SAVED AT ANOTHER SIZE");
  std::printf("%10.3f s    %s\n", painted, "start-up to the first paint");
  std::printf("%10.3f s    %s\n", loaded, "Laden (load and draw)");
  std::printf("%10.3f s    %s\n", loadedAndPainted, "Laden up to the end of its paint");
  std::printf("%10.3f s    %s\n", nextDay, "Nächster Tag up to the end of its paint");
  std::printf("%10.3f s    %s\n", saved, "Speichern");
  std::printf("%10.3f s    %s\n", floor, "floor: the whole file in one read");
  std::printf("%10.1f MiB  %s\n", startPeak, "peak memory after start-up");
  std::printf("%10.1f MiB  %s\n", loadPeak, "peak memory after Laden and its paint");
  std::printf("%10.1f MiB  %s\n", savePeak, "peak memory after Speichern");

  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(directory, ignored);
  return wholeName && sameSize ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace pocken::bench

int main(int argc, char** argv) {
  // The real widgets, drawn without a display unless the caller chose a platform.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return pocken::bench::Run(argc, argv);
}
