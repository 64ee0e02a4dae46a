#pragma once

// Where the keyboard goes: the window system's business on a desktop; in a browser, which
// of the page's elements has the focus.

#include <functional>

class QWidget;

namespace pocken::platform {

// Runs step, which makes or opens window, and gives the focus back to the widget of window
// that had it before: Qt for WebAssembly activates a window as its native window is made,
// before any widget shows, and that activation passes the focus on to the next widget.
void KeepingFocus(QWidget& window, const std::function<void()>& step);

// Keeps the platform's keyboard focus with Qt's: in a browser, the page's text input (whose
// focus raises a tablet's on-screen keyboard) only while the focused widget takes text, the
// active window's canvas otherwise. Call once, after the application object is made.
void FollowKeyboardFocus();

}  // namespace pocken::platform
