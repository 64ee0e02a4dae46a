#include "platform/system_colour.h"

namespace pocken::platform {

QColor System3DLight() {
  return QColor(0xE3, 0xE3, 0xE3);
}

}  // namespace pocken::platform
