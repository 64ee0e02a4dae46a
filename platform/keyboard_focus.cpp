#include "platform/keyboard_focus.h"

#include <QWidget>

namespace pocken::platform {

void KeepingFocus(QWidget& window, const std::function<void()>& step) {
  QWidget* const focus = window.focusWidget();
  step();
  if (focus != nullptr) focus->setFocus();
}

}  // namespace pocken::platform
