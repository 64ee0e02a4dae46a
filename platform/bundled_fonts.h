#pragma once

namespace pocken::platform {

// Makes the fonts that this build carries in its resources (":/pocken/fonts", present only
// where the system has no fonts of its own, as in the browser) available to the widgets.
void AddBundledFonts();

}  // namespace pocken::platform
