#pragma once

// The page's own undo and redo buttons, for a tablet that has no keyboard; a desktop has its
// keys and no page.

#include <functional>

namespace pocken::platform {

// Runs undo or redo, in the event loop, when the page's button is pressed.
void OfferUndoOnThePage(std::function<void()> undo, std::function<void()> redo);

// Enables the page's buttons while there is a step to undo or to redo.
void ShowUndoOnThePage(bool canUndo, bool canRedo);

}  // namespace pocken::platform
