#include "platform/screen_fit.h"

#include <algorithm>

namespace pocken::platform {
namespace {

// The start of a span of length size, as near to start as lies within [low, low + room).
int FitSpan(int start, int size, int low, int room) {
  return std::max(low, std::min(start, low + room - size));
}

}  // namespace

QRect FitOnScreen(const QRect& outer, const QRect& available) {
  return {FitSpan(outer.x(), outer.width(), available.x(), available.width()),
          FitSpan(outer.y(), outer.height(), available.y(), available.height()), outer.width(),
          outer.height()};
}

ScreenArea ScreenAt(const QPoint& point, const QList<ScreenArea>& screens,
                    const ScreenArea& primary) {
  const auto holding = std::find_if(screens.begin(), screens.end(), [&point](const ScreenArea& s) {
    return s.geometry.contains(point);
  });
  return holding != screens.end() ? *holding : primary;
}

}  // namespace pocken::platform
