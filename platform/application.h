#pragma once

// The application object: its title and its creation.

#include <memory>

#include <QString>

class QApplication;

namespace pocken::platform {

// The title used as the caption of message boxes and error reports.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Creates the application object from main's arguments. The program takes none: Qt gets
// only the program's name, so its command-line options (-reverse, -style, -platform, ...)
// change nothing, while the environment variables it reads (QT_QPA_PLATFORM,
// QT_SCALE_FACTOR, ...) keep working. When no window can be shown (no display, or Qt's
// platform plugin cannot start), says so on stderr and returns nothing instead of letting
// Qt abort the process; the caller then exits with a failure status.
// Also keeps the system's error texts English (KeepSystemMessagesEnglish), the keyboard in
// an open modal dialog (KeepKeyboardInModalDialogs), and the platform's keyboard focus with
// Qt's (FollowKeyboardFocus, platform/page_focus.h).
std::unique_ptr<QApplication> CreateApplication(int argc, char** argv);

// The platform's texts are English (the file errors' "No such file or directory" among
// them), but Qt adopts the user's locale on Unix, which would translate the system's error
// texts. This sets only the messages category back to the plain C locale.
void KeepSystemMessagesEnglish();

}  // namespace pocken::platform
