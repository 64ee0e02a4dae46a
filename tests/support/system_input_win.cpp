#define NOMINMAX
#include <windows.h>

#include <array>

#include <QtGlobal>

#include "tests/support/system_input.h"

namespace pocken::test_support {
namespace {

void Send(std::array<INPUT, 2>& inputs) {
  if (SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
    qFatal("SendInput failed: %lu", GetLastError());
  }
}

WORD VirtualKey(const QString& key) {
  if (key.size() == 1 && key[0].isDigit()) return WORD(key[0].unicode());
  if (key == QLatin1String("minus")) return VK_OEM_MINUS;
  if (key == QLatin1String("Return")) return VK_RETURN;
  if (key == QLatin1String("Escape")) return VK_ESCAPE;
  qFatal("no such key: %s", qPrintable(key));
}

}  // namespace

void SystemClick(QPoint global) {
  if (!SetCursorPos(global.x(), global.y())) qFatal("SetCursorPos failed: %lu", GetLastError());
  std::array<INPUT, 2> inputs{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(inputs);
}

void SystemKey(const QString& key) {
  std::array<INPUT, 2> inputs{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = VirtualKey(key);
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  Send(inputs);
}

}  // namespace pocken::test_support
