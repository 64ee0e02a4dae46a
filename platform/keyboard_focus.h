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

// Keeps the keyboard in the modal dialog in front for as long as it is open. A click on the
// window it blocks takes no effect there, but the window system activates that window all the
// same (X11 with or without a window manager, wine), and the dialog's Enter, Escape and typed
// digits would go to it and be lost.
void KeepKeyboardInModalDialogs();

// Keeps the platform's keyboard focus with Qt's: in a browser, the page's text input (whose
// focus raises a tablet's on-screen keyboard) only while the focused widget takes text, the
// active window's canvas otherwise; a press on a window that a modal dialog blocks leaves the
// focus in the dialog. Call once, after the application object is made.
void FollowKeyboardFocus();

}  // namespace pocken::platform
