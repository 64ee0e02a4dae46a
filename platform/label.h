#pragma once

// The label: a text that takes the size of its text.

#include <QString>

class QLabel;

namespace pocken::platform {

// Sets the text and lets the label take the size of it.
void SetLabelText(QLabel& label, const QString& text);

}  // namespace pocken::platform
