#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <utility>

#include <QCoreApplication>
#include <QTimer>

#include "platform/page_undo.h"

namespace pocken::platform {
namespace {

using emscripten::val;

std::function<void()>& UndoCommand() {
  static std::function<void()> command;
  return command;
}

std::function<void()>& RedoCommand() {
  static std::function<void()> command;
  return command;
}

// A press arrives from the page's event handler, outside Qt's event loop, which runs the
// command in its turn.
void RunSoon(const std::function<void()>& command) {
  if (command) QTimer::singleShot(0, qApp, command);
}

void PressUndo() {
  RunSoon(UndoCommand());
}

void PressRedo() {
  RunSoon(RedoCommand());
}

EMSCRIPTEN_BINDINGS(pocken_page_undo) {
  emscripten::function("pockenUndo", &PressUndo);
  emscripten::function("pockenRedo", &PressRedo);
}

}  // namespace

void OfferUndoOnThePage(std::function<void()> undo, std::function<void()> redo) {
  UndoCommand() = std::move(undo);
  RedoCommand() = std::move(redo);
}

// The page's handler, which knows its buttons.
void ShowUndoOnThePage(bool canUndo, bool canRedo) {
  const val handler = val::module_property("onUndoAvailable");
  if (!handler.isUndefined()) handler(canUndo, canRedo);
}

}  // namespace pocken::platform
