#pragma once

#include <stdexcept>
#include <string>

#include <QLatin1String>
#include <QWidget>

namespace pocken::test_support {

// A control of window, found by its object name.
template <typename Control>
Control& WindowControl(const QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  if (control == nullptr) throw std::logic_error(std::string("no control named ") + name);
  return *control;
}

}  // namespace pocken::test_support
