// Starts like the program does and quits after the first paint of Form1.

#include <cstdlib>
#include <memory>

#include <QApplication>

#include "bench/startup_probe.h"
#include "model/random_source.h"
#include "model/roster.h"
#include "platform/application.h"
#include "window/unit1.h"

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = pocken::platform::CreateApplication(argc, argv);
  if (!application) return EXIT_FAILURE;
  pocken::platform::SetApplicationTitle(QString::fromLatin1(pocken::kProgramTitle));

  pocken::Roster roster;
  pocken::ClockSeededRandom random;

  pocken::TForm1 Form1(roster, random);
  Form1.show();
  return pocken::bench::RunUntilFirstPaint(*application);
}
