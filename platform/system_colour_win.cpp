#include <windows.h>

#include "platform/system_colour.h"

namespace pocken::platform {

// Asked of the system rather than of Qt's palette, which replaces a 3D light equal to the
// button face by a lighter shade of its own.
QColor System3DLight() {
  const COLORREF colour = GetSysColor(COLOR_3DLIGHT);
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace pocken::platform
