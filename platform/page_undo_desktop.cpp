#include "platform/page_undo.h"

namespace pocken::platform {

void OfferUndoOnThePage(std::function<void()>, std::function<void()>) {}

void ShowUndoOnThePage(bool, bool) {}

}  // namespace pocken::platform
