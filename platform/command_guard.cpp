#include "platform/command_guard.h"

#include <exception>
#include <utility>

#include <QAbstractButton>

#include "platform/dialogs.h"

namespace pocken::platform {

void ConnectClick(QAbstractButton& button, QObject& context, std::function<void()> command) {
  QObject::connect(&button, &QAbstractButton::clicked, &context,
                   [command = std::move(command)] { RunCommand(command); });
}

void RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

}  // namespace pocken::platform
