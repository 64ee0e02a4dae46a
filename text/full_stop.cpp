#include "text/full_stop.h"

namespace pocken::text {

std::string AppendFullStop(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() &&
      static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
    shown += '.';
  }
  return shown;
}

}  // namespace pocken::text
