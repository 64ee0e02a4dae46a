#include "platform/bundled_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QString>

namespace pocken::platform {

void AddBundledFonts() {
  const QDir fonts(QStringLiteral(":/pocken/fonts"));
  for (const QString& name : fonts.entryList(QDir::Files)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace pocken::platform
