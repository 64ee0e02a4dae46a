#pragma once

// In a browser, which of the page's elements has the keyboard; a desktop's window system
// needs nothing of the kind.

namespace pocken::platform {

// Keeps the platform's keyboard focus with Qt's: in a browser, the page's text input (whose
// focus raises a tablet's on-screen keyboard) only while the focused widget takes text, the
// active window's canvas otherwise; a press on a window that a modal dialog blocks leaves the
// focus in the dialog. Call once, after the application object is made.
void FollowKeyboardFocus();

}  // namespace pocken::platform
