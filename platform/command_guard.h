#pragma once

// The one place where a command's failure is caught.

#include <functional>

class QAbstractButton;
class QObject;

namespace pocken::platform {

// Runs command on every click of button, for as long as context lives. This is the one
// place where a command's failure is caught: an exception ends the command where it was
// raised (what it changed stays, the rest of it is skipped) and is shown by the default
// error report (ShowException in platform/dialogs.h).
void ConnectClick(QAbstractButton& button, QObject& context, std::function<void()> command);

// Runs command with the same failure handling as a click.
void RunCommand(const std::function<void()>& command);

}  // namespace pocken::platform
