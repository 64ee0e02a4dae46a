#include "platform/form_look.h"

#include <QApplication>
#include <QPalette>
#include <QString>

namespace pocken::platform {

QColor Color3DLight() {
#ifdef Q_OS_WIN
  // Qt's palette on Windows carries the system colour COLOR_3DLIGHT as Midlight.
  return QApplication::palette().color(QPalette::Midlight);
#else
  return QColor(0xE3, 0xE3, 0xE3);  // the value Windows gives cl3DLight
#endif
}

QFont MsSansSerif8() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace pocken::platform
