#include "platform/keyboard_focus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace pocken::platform {
namespace {

// Whether window belongs to the modal one: itself, or a popup or dialog it opened.
bool BelongsTo(const QWindow* window, const QWindow& modal) {
  for (; window != nullptr; window = window->transientParent()) {
    if (window == &modal) return true;
  }
  return false;
}

void GiveTheKeyboardBackToTheModalDialog(QWindow* focused) {
  QWindow* const modal = QGuiApplication::modalWindow();
  if (focused != nullptr && modal != nullptr && !BelongsTo(focused, *modal)) {
    modal->requestActivate();
  }
}

}  // namespace

void KeepKeyboardInModalDialogs() {
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                   &GiveTheKeyboardBackToTheModalDialog);
}

void KeepingFocus(QWidget& window, const std::function<void()>& step) {
  QWidget* const focus = window.focusWidget();
  step();
  if (focus != nullptr) focus->setFocus();
}

}  // namespace pocken::platform
