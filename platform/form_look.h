#pragma once

// The look of the form's design: its background colour and its font.

#include <QColor>
#include <QFont>

namespace pocken::platform {

// The system's three-dimensional light colour (cl3DLight).
QColor Color3DLight();

// The font of the form's design, "MS Sans Serif" 8 points (11 pixels), with sans-serif
// fallbacks where that font is missing.
QFont MsSansSerif8();

}  // namespace pocken::platform
