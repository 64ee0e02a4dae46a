#include "platform/label.h"

#include <QLabel>

namespace pocken::platform {

void SetLabelText(QLabel& label, const QString& text) {
  label.setText(text);
  label.adjustSize();
}

}  // namespace pocken::platform
