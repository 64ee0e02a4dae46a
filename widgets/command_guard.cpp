#include "widgets/command_guard.h"

#include <exception>
#include <utility>

#include <QAbstractButton>
#include <QWidget>

#include "widgets/error_report.h"

namespace pocken::widgets {

void ConnectClick(QAbstractButton& button, QWidget& owner, std::function<void()> command) {
  QObject::connect(&button, &QAbstractButton::clicked, &owner,
                   [&owner, command = std::move(command)] { RunCommand(owner, command); });
}

void RunCommand(QWidget& owner, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowException(owner, error);
  }
}

}  // namespace pocken::widgets
