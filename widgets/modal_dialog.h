#pragma once

// What every dialog of the program shares: it sits in the middle of the screen, opens modal to
// the window that owns it without an event loop of its own, and goes once it is done.

#include <functional>

#include <QMessageBox>
#include <QShowEvent>
#include <QString>

class QDialog;
class QWidget;

namespace pocken::widgets {

// Moves a top-level widget so that it sits in the middle of its screen's available area.
void CentreOnScreen(QWidget& window);

// A dialog that places itself in the middle of the screen once it knows its final size,
// which message boxes settle only while being shown.
template <class Dialog>
class ScreenCentred : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  void showEvent(QShowEvent* event) override {
    Dialog::showEvent(event);
    if (!event->spontaneous()) CentreOnScreen(*this);
  }
};

// A message box with the text, one "OK" button (Enter and Esc) and the icon, captioned with
// the application title, in the font of its owner.
QMessageBox& MakeMessageBox(QWidget& owner, QMessageBox::Icon icon, const QString& text);

// Opens dialog modal to its owner. When it is done (accepted, rejected or closed, all of which
// end in QDialog::done), done runs with its result, and the dialog goes.
void OpenModal(QDialog& dialog, std::function<void(int result)> done);

}  // namespace pocken::widgets
