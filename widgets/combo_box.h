#pragma once

// The combo box: an editable drop-down that completes what is typed.

#include <QComboBox>
#include <QString>

class QKeyEvent;
class QWheelEvent;

namespace pocken::widgets {

// An editable drop-down whose list follows its text: the stepping keys, the wheel and the
// opened list start from the entry that equals the text shown, ignoring case as the
// completion does, and from no entry when none does (Qt's box would start from the entry
// last picked, whatever was typed since). The wheel turns it only while it has the
// keyboard focus, and never gives it the focus: a hand resting on the wheel changes no
// text.
class ComboBox final : public QComboBox {
 public:
  explicit ComboBox(QWidget* parent = nullptr);

  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Makes the entry that equals the text current, or none, and leaves the text, its
  // selection and the cursor as they are.
  void FollowText();
};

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

}  // namespace pocken::widgets
