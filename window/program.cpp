#include "window/program.h"

#include <QGuiApplication>

#include "platform/application.h"
#include "platform/page_undo.h"
#include "platform/show_window.h"
#include "savefile/save_file.h"

namespace pocken {

std::unique_ptr<QApplication> StartApplication(int argc, char** argv) {
  PrepareSaving();
  std::unique_ptr<QApplication> application = platform::CreateApplication(argc, argv);
  if (!application) return nullptr;
  platform::SetApplicationTitle(QString::fromLatin1(kProgramTitle));
  // Lets Wayland desktops match the window to its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(POCKEN_APP_ID));
  return application;
}

std::unique_ptr<Program> StartProgram(int argc, char** argv) {
  auto program = std::make_unique<Program>();
  program->application = StartApplication(argc, argv);
  if (!program->application) return nullptr;
  program->window = std::make_unique<MainWindow>(program->game);
  MainWindow* const window = program->window.get();
  platform::OfferUndoOnThePage([window] { window->Undo(); }, [window] { window->Redo(); });
  QObject::connect(window, &MainWindow::UndoAvailable, window, &platform::ShowUndoOnThePage);
  platform::ShowMainWindow(*program->window);
  return program;
}

}  // namespace pocken
