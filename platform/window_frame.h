#pragma once

// The outer frame of a top-level window: where it lies and how large it is, title bar and
// borders included.

#include <QRect>

class QWidget;

namespace pocken::platform {

// Places a top-level window so that its outer frame, title bar and borders included,
// covers outer. Where the window system tells the frame only once the window is shown,
// the size is corrected then.
void SetOuterGeometry(QWidget& window, const QRect& outer);

// outer moved onto the screen that holds its top left, or else the primary screen, whole
// where that screen's available area has room for it (FitOnScreen).
QRect OnScreen(const QRect& outer);

}  // namespace pocken::platform
