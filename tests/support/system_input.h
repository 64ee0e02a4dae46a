#pragma once

// A hand's input made at the window system itself, not handed to Qt: the system decides
// which window a click or a key reaches and whether a click activates a window, as it does
// for a real mouse and keyboard.

#include <QPoint>
#include <QString>

namespace pocken::test_support {

// A click of the left button at a place of the screen, in Qt's global coordinates.
void SystemClick(QPoint global);

// One key pressed and released: a digit, "minus", "Return" or "Escape".
void SystemKey(const QString& key);

}  // namespace pocken::test_support
