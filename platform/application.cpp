#include "platform/application.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QApplication>
#include <QByteArray>

namespace pocken::platform {
namespace {

QString& Title() {
  static QString title;
  return title;
}

std::string ProgramName(char** argv) {
  std::string name = argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? std::string("program") : name;
}

bool HasArgument(int argc, char** argv, const char* wanted) {
  for (int k = 1; k < argc; ++k) {
    if (argv[k] != nullptr && std::string(argv[k]) == wanted) return true;
  }
  return false;
}

// Why no window can be shown, told from the environment before Qt tries (and aborts).
// Only the X11 and Wayland desktops of Linux and the other Unix systems need a display
// named in the environment; every other platform, and any platform chosen explicitly
// other than xcb, is left to Qt, whose failure the guard below catches.
std::optional<std::string> MissingDisplay(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
  if (HasArgument(argc, argv, "-platform") || HasArgument(argc, argv, "--platform")) {
    return std::nullopt;
  }
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  const bool hasX11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (chosen.isEmpty() && !hasX11 && !hasWayland) {
    return "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (chosen.startsWith("xcb") && !hasX11) {
    return "no display found: QT_QPA_PLATFORM asks for xcb, but DISPLAY is not set";
  }
#else
  (void)argc;
  (void)argv;
#endif
  return std::nullopt;
}

std::string& GuardedProgram() {
  static std::string name;
  return name;
}

QtMessageHandler previousHandler = nullptr;

// Qt reports a platform plugin that cannot start (a display that does not answer, say) as
// a fatal message and then aborts; this handler ends the program in an orderly way first.
void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  const QByteArray first = message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit();
  std::fprintf(stderr, "%s: cannot show the window: %s\n", GuardedProgram().c_str(),
               first.constData());
  std::fprintf(stderr,
               "%s: a display is needed (is DISPLAY or WAYLAND_DISPLAY set and "
               "reachable?)\n",
               GuardedProgram().c_str());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

void SetApplicationTitle(const QString& title) {
  Title() = title;
}

QString ApplicationTitle() {
  return Title();
}

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  GuardedProgram() = ProgramName(argv);
  if (const std::optional<std::string> reason = MissingDisplay(argc, argv)) {
    std::fprintf(stderr, "%s: cannot show the window: %s\n", GuardedProgram().c_str(),
                 reason->c_str());
    return nullptr;
  }
  previousHandler = qInstallMessageHandler(ExitOnFatal);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  KeepSystemMessagesEnglish();
  return application;
}

void KeepSystemMessagesEnglish() {
#ifdef LC_MESSAGES
  std::setlocale(LC_MESSAGES, "C");
#endif
}

}  // namespace pocken::platform
