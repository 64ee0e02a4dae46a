#pragma once

// Shows the program's main window the way its platform shows one: on a desktop where the
// window's geometry says, in a browser at the top left of the page's area.

class QWidget;

namespace pocken::platform {

void ShowMainWindow(QWidget& window);

}  // namespace pocken::platform
