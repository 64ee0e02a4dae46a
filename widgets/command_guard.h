#pragma once

// The one place where a command's failure is caught.

#include <functional>

class QAbstractButton;
class QWidget;

namespace pocken::widgets {

// Runs command on every click of button, for as long as owner lives. This is the one
// place where a command's failure is caught: an exception ends the command where it was
// raised (what it changed stays, the rest of it is skipped) and is shown by the default
// error report (ShowException in widgets/error_report.h), modal to owner.
void ConnectClick(QAbstractButton& button, QWidget& owner, std::function<void()> command);

// Runs command, or a step of one that goes on after a dialog, with the failure handling of
// a click.
void RunCommand(QWidget& owner, const std::function<void()>& command);

}  // namespace pocken::widgets
