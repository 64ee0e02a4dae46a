#pragma once

// The look of the form's design: its font (its colour: platform/system_colour.h).

#include <QFont>

namespace pocken::platform {

// The font of the form's design, "MS Sans Serif" 8 points (11 pixels), with sans-serif
// fallbacks where that font is missing.
QFont MsSansSerif8();

}  // namespace pocken::platform
