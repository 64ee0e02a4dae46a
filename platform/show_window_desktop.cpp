#include <QWidget>

#include "platform/show_window.h"

namespace pocken::platform {

void ShowMainWindow(QWidget& window) {
  window.show();
}

}  // namespace pocken::platform
