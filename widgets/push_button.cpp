#include "widgets/push_button.h"

#include <QKeyEvent>

namespace pocken::widgets {
namespace {

// Return, or Enter on the keypad, with no modifier held.
bool IsPlainEnter(const QKeyEvent& event) {
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void PushButton::keyPressEvent(QKeyEvent* event) {
  if (IsPlainEnter(*event)) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace pocken::widgets
