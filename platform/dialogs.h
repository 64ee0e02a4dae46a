#pragma once

// The modal dialogs the commands use, and the default error report.

#include <exception>

#include <QString>

class QWidget;

namespace pocken::platform {

// A modal dialog centred on the screen: caption, the prompt wrapped onto as many lines as
// it needs, an edit field holding at most 255 characters that starts with defaultText
// selected, "OK" (the default button, Enter) and "Cancel" (Esc). OK returns the edited
// text; Cancel, Esc and closing the dialog return defaultText unchanged.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

// The text with no icon and one "OK" button (Enter and Esc close it), captioned with the
// application title, centred on the screen; waits until closed.
void ShowMessage(const QString& text);

// The default error report: the error's UTF-8 message in a message box with the error icon
// and an "OK" button, captioned with the application title, with a full stop appended by
// the rule of AppendFullStop (platform/text.h).
void ShowException(const std::exception& error);

// Object names of the input dialog's parts, for whoever needs to find them.
inline constexpr const char* kInputBoxName = "InputBox";
inline constexpr const char* kInputBoxPromptName = "prompt";
inline constexpr const char* kInputBoxEditName = "edit";

inline constexpr int kInputBoxMaxLength = 255;

// Moves a top-level widget so that it sits in the middle of its screen's available area.
void CentreOnScreen(QWidget& window);

}  // namespace pocken::platform
