#include "platform/form_look.h"

#include <QString>
#include <QStringList>

namespace pocken::platform {

// Where the system has no "MS Sans Serif" (Linux, the browser, a bare wine), PT Sans Narrow:
// at 11 pixels "angeschlagen" takes 52 of the 57 pixels between a 64-pixel cell's margins,
// and as an outline font it stays sharp at any pixel ratio. Its licence lets the browser's
// build carry it (Liberation Sans Narrow, as narrow, is GPL 2 only). The plain sans-serifs
// after it are wider and cut that name.
QFont MsSansSerif8() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("PT Sans Narrow"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace pocken::platform
