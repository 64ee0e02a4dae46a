#pragma once

// The combo box: an editable drop-down that completes what is typed.

#include <QString>

class QComboBox;

namespace pocken::platform {

// Makes an editable combo box complete what is typed as the form's box does: to the first
// list entry (in list order) that begins with the typed characters, ignoring case; the
// typed characters keep their case, the rest of the entry is appended and selected, so
// that typing on overwrites it. Typed text is never added to the list, and nothing
// changes the case of what was typed afterwards: neither Enter (it accepts the completion
// as shown) nor leaving the box (Qt would otherwise pick the entry that matches ignoring
// case).
void SetUpAutoComplete(QComboBox& box);

// The text of an editable combo box, typed or picked from its list.
QString ComboText(const QComboBox& box);

// Gives each entry of the box's list the height of height pixels.
void SetEntryHeight(QComboBox& box, int height);

}  // namespace pocken::platform
