#include "platform/page_focus.h"

namespace pocken::platform {

// The window system gives the keys to the focused window, and Qt to the focused widget.
void FollowKeyboardFocus() {}

}  // namespace pocken::platform
