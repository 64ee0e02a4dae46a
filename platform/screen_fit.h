#pragma once

// Where a window starts on the desktop's screens: whole on one of them where it fits.

#include <QList>
#include <QPoint>
#include <QRect>

namespace pocken::platform {

// A screen's rectangle on the desktop, and the part of it that windows may take: all of it
// but the task bar, docks and panels.
struct ScreenArea {
  QRect geometry;
  QRect available;
};

// outer moved the least that puts it within available; on an axis where it is larger than
// available, at available's start, so that its title bar and its top left stay on screen.
QRect FitOnScreen(const QRect& outer, const QRect& available);

// The screen whose rectangle holds point, or primary where none of screens does.
ScreenArea ScreenAt(const QPoint& point, const QList<ScreenArea>& screens,
                    const ScreenArea& primary);

}  // namespace pocken::platform
