#include <QProcess>
#include <QStringList>
#include <QtGlobal>

#include "tests/support/system_input.h"

namespace pocken::test_support {
namespace {

// xdotool makes the events with the X server's XTest extension, as real devices' come.
void Xdotool(const QStringList& arguments) {
  if (QProcess::execute(QStringLiteral("xdotool"), arguments) != 0) {
    qFatal("xdotool %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
  }
}

}  // namespace

void SystemClick(QPoint global) {
  Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("click"), QStringLiteral("1")});
}

void SystemKey(const QString& key) {
  Xdotool({QStringLiteral("key"), key});
}

}  // namespace pocken::test_support
