#pragma once

#include <exception>

class QWidget;

namespace pocken::widgets {

// The default error report: the error's UTF-8 message in a message box with the error icon
// and an "OK" button, captioned with the application title, with a full stop appended by
// the rule of AppendFullStop (text/full_stop.h), modal to owner.
void ShowException(QWidget& owner, const std::exception& error);

}  // namespace pocken::widgets
