#pragma once

// The push button.

#include <QPushButton>

class QKeyEvent;

namespace pocken::widgets {

// A push button that Enter presses while it has the focus, as Space does, on every
// platform as on Windows (Qt's buttons take Enter only in dialogs). It keeps the look of a
// button that is not the default one.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pocken::widgets
