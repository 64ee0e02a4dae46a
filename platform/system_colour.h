#pragma once

// The system's colours that the form's design names.

#include <QColor>

namespace pocken::platform {

// The system's three-dimensional light colour (cl3DLight): on Windows the colour the system
// gives that element now, elsewhere the value Windows gives it by default.
QColor System3DLight();

}  // namespace pocken::platform
