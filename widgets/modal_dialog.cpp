#include "widgets/modal_dialog.h"

#include <utility>

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "platform/application.h"
#include "platform/keyboard_focus.h"

namespace pocken::widgets {

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = window.frameGeometry().size();
  window.move(area.x() + (area.width() - outer.width()) / 2,
              area.y() + (area.height() - outer.height()) / 2);
}

QMessageBox& MakeMessageBox(QWidget& owner, QMessageBox::Icon icon, const QString& text) {
  auto* box = new ScreenCentred<QMessageBox>(icon, platform::ApplicationTitle(), text,
                                             QMessageBox::Ok, &owner);
  box->setFont(owner.font());  // a window takes no font from its parent by itself
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  box->button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as the platform's boxes have
  return *box;
}

void OpenModal(QDialog& dialog, std::function<void(int result)> done) {
  QObject::connect(&dialog, &QDialog::finished, &dialog,
                   [&dialog, done = std::move(done)](int result) {
                     dialog.deleteLater();
                     done(result);
                   });
  platform::KeepingFocus(dialog, [&dialog] { dialog.open(); });
}

}  // namespace pocken::widgets
