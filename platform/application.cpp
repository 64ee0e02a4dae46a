#include "platform/application.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Linux and the other Unix desktops, where the program runs on X11 (on a Wayland desktop,
// through Xwayland).
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID) && !defined(Q_OS_WASM)
#define POCKEN_ON_X11
#endif

// Why no window can be shown, told from the environment before Qt tries (and aborts).
// Only the X11 and Wayland desktops of Linux and the other Unix systems need a display
// named in the environment; every other platform (the browser draws into its page), and any
// platform chosen in QT_QPA_PLATFORM other than xcb, is left to Qt, whose failure the guard
// below catches.
std::optional<std::string> MissingDisplay() {
#ifdef POCKEN_ON_X11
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

// Why Qt's platform plugin could not start, told from what it was given. Qt's own text
// ends in advice to reinstall the program, which mends no display.
std::string UnstartedPlatform(const QString& qtMessage) {
#ifdef POCKEN_ON_X11
  Q_UNUSED(qtMessage);
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  if (!chosen.isEmpty()) {
    return "the platform \"" + chosen.toStdString() + "\" that QT_QPA_PLATFORM names did not start";
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return "no X11 display: DISPLAY is not set";
  return "the X11 display \"" + qgetenv("DISPLAY").toStdString() + "\" does not answer";
#else
  return qtMessage.section(QLatin1Char('\n'), 0, 0).toStdString();
#endif
}

void TellWhatToDo(const char* program) {
#ifdef POCKEN_ON_X11
  const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
  const char* what = !chosen.isEmpty() && !chosen.startsWith("xcb")
                         ? "unset QT_QPA_PLATFORM, or name a platform of Qt's that runs here"
                         : "start it on an X11 desktop, or on a Wayland desktop with Xwayland, "
                           "or set DISPLAY to an X server that runs";
  std::fprintf(stderr, "%s: %s\n", program, what);
#else
  Q_UNUSED(program);
#endif
}

std::string& GuardedProgram() {
  static std::string name;
  return name;
}

QtMessageHandler previousHandler = nullptr;

// Qt reports a platform plugin that cannot start (a display that does not answer, say) as
// a fatal message and then aborts; this handler ends the program in an orderly way first.
// The plugin loader's own warnings meanwhile say in Qt's words what the program's lines say,
// or that Qt has no Wayland plugin, which the program does not need.
void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
#ifdef POCKEN_ON_X11
    if (context.category != nullptr && std::strcmp(context.category, "qt.qpa.plugin") == 0) return;
#endif
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  const char* program = GuardedProgram().c_str();
  std::fprintf(stderr, "%s: cannot show the window: %s\n", program,
               UnstartedPlatform(message).c_str());
  TellWhatToDo(program);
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
    TellWhatToDo(GuardedProgram().c_str());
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
