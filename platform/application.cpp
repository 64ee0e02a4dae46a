#include "platform/application.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QApplication>
#include <QByteArray>

#include "platform/bundled_fonts.h"
#include "platform/keyboard_focus.h"
#include "platform/page_focus.h"

namespace pocken::platform {
namespace {

QString& Title() {
  static QString title;
  return title;
}

std::string ProgramName(std::string name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? std::string("program") : name;
}

// What Qt is given of the command line: the program's name alone, so that Qt's own options
// (-reverse, -style, -platform and the rest) do nothing; the program takes no arguments.
// Qt keeps the argc and argv it was given for the life of the application, so they live in
// static storage (an application is created only after the one before it is gone).
struct QtArguments {
  std::string name;
  int argc = 1;
  std::array<char*, 2> argv{};
};

QtArguments& ProgramNameOnly(int argc, char** argv) {
  static QtArguments arguments;
  arguments.name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  arguments.argv = {arguments.name.data(), nullptr};
  return arguments;
}

// Why no window can be shown, told from the environment before Qt tries (and aborts).
// Only the X11 and Wayland desktops of Linux and the other Unix systems need a display
// named in the environment; every other platform (the browser draws into its page), and any
// platform chosen in QT_QPA_PLATFORM other than xcb, is left to Qt, whose failure the guard
// below catches.
std::optional<std::string> MissingDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID) && !defined(Q_OS_WASM)
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  const bool hasX11 = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (chosen.isEmpty() && !hasX11 && !hasWayland) {
    return "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (chosen.startsWith("xcb") && !hasX11) {
    return "no display found: QT_QPA_PLATFORM asks for xcb, but DISPLAY is not set";
  }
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

std::unique_ptr<QApplication> CreateApplication(int argc, char** argv) {
  QtArguments& arguments = ProgramNameOnly(argc, argv);
  GuardedProgram() = ProgramName(arguments.name);
  if (const std::optional<std::string> reason = MissingDisplay()) {
    std::fprintf(stderr, "%s: cannot show the window: %s\n", GuardedProgram().c_str(),
                 reason->c_str());
    return nullptr;
  }
  previousHandler = qInstallMessageHandler(ExitOnFatal);
  auto application = std::make_unique<QApplication>(arguments.argc, arguments.argv.data());
  qInstallMessageHandler(previousHandler);
  AddBundledFonts();
  KeepSystemMessagesEnglish();
  KeepKeyboardInModalDialogs();
  FollowKeyboardFocus();
  return application;
}

void KeepSystemMessagesEnglish() {
#ifdef LC_MESSAGES
  std::setlocale(LC_MESSAGES, "C");
#endif
}

}  // namespace pocken::platform
