// The program's entry point: initialise the application, set its title, create the main
// window Form1 and run the event loop until the window is closed.

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QGuiApplication>

#include "model/random_source.h"
#include "model/roster.h"
#include "platform/application.h"
#include "savefile/save_file.h"
#include "window/unit1.h"

int main(int argc, char** argv) {
  pocken::PrepareSaving();
  const std::unique_ptr<QApplication> application = pocken::platform::CreateApplication(argc, argv);
  if (!application) return EXIT_FAILURE;
  pocken::platform::SetApplicationTitle(QString::fromLatin1(pocken::kProgramTitle));
  // Lets Wayland desktops match the window to its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(POCKEN_APP_ID));

  // The one roster and the one generator of the run.
  pocken::Roster roster;
  pocken::ClockSeededRandom random;

  pocken::TForm1 Form1(roster, random);
  Form1.show();
  return application->exec();
}
