#pragma once

// The modal dialogs the commands use. Each opens modal to the
// window that owns it and returns at once, without an event loop of its own; what the
// command does with the answer runs when the dialog is done, before control returns to the
// event loop, and with the failure handling of a click (widgets/command_guard.h).

#include <functional>

#include <QString>

class QWidget;

namespace pocken::widgets {

using TextAnswer = std::function<void(const QString& text)>;
using Closed = std::function<void()>;

// A dialog centred on the screen: caption, the prompt wrapped onto as many lines as it
// needs, an edit field holding at most 255 characters that starts with defaultText
// selected, "OK" (the default button, Enter) and "Cancel" (Esc). answer runs with the
// edited text after OK, with defaultText unchanged after Cancel, Esc or closing.
void InputBox(QWidget& owner, const QString& caption, const QString& prompt,
              const QString& defaultText, TextAnswer answer);

// The text with no icon and one "OK" button (Enter and Esc close it), captioned with the
// application title, centred on the screen; closed runs once it is closed.
void ShowMessage(QWidget& owner, const QString& text, Closed closed);

// Object names of the input dialog's parts, for whoever needs to find them.
inline constexpr const char* kInputBoxName = "InputBox";
inline constexpr const char* kInputBoxPromptName = "prompt";
inline constexpr const char* kInputBoxEditName = "edit";

inline constexpr int kInputBoxMaxLength = 255;

}  // namespace pocken::widgets
