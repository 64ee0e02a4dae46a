#pragma once

// The label: a text that takes the size of its text, and may caption another label.

#include <QString>

class QLabel;

namespace pocken::widgets {

// Sets the text and lets the label take the size of it. A label with a caption (SetCaption)
// keeps its accessible name the caption followed by the new text.
void SetLabelText(QLabel& label, const QString& text);

// Makes caption the visible label of label, which shows a value such as a count: caption
// takes label as its buddy, so that a screen reader reports the two as label and labelled,
// and label's accessible name becomes the caption and its own text ("Geheilt: 12"), as its
// text alone would say only "12". Nothing visible changes.
void SetCaption(QLabel& label, QLabel& caption);

}  // namespace pocken::widgets
