#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWindow>

#include "platform/page_focus.h"

namespace pocken::platform {
namespace {

using emscripten::val;

// Qt for WebAssembly takes text through a hidden text input of its own, which it focuses
// whenever any widget takes the focus, a button or a grid as well as a text field: on a
// tablet its keyboard would rise at every tap. Its canvases are editable (for the clipboard),
// which may raise it too. Here the browser's focus follows the kind of widget instead.

bool TakesText(QObject* object) {
  if (object == nullptr) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(object, &query);
  return query.value(Qt::ImEnabled).toBool();
}

// The text input that Qt appends to the page's body, marked with its input context.
val QtTextInput() {
  const val inputs =
      val::global("document").call<val>("querySelectorAll", std::string("body > input"));
  const int count = inputs["length"].as<int>();
  for (int k = 0; k < count; ++k) {
    const val input = inputs.call<val>("item", k);
    if (input.call<bool>("hasOwnProperty", std::string("data-qinputcontext"))) return input;
  }
  return val::null();
}

// The canvas that Qt draws a window into, in the shadow tree below the page's element.
val CanvasOf(const QWindow& window) {
  const val container =
      val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
  if (container.isNull() || container["shadowRoot"].isNull()) return val::null();
  const std::string selector =
      "#qt-window-" + std::to_string(window.winId()) + " canvas.qt-window-content";
  return container["shadowRoot"].call<val>("querySelector", selector);
}

// A canvas that is not editable raises no keyboard, and stays focusable for a hardware
// keyboard's keys.
void MakeNotEditable(val canvas) {
  if (canvas.isNull()) return;
  canvas.set("contentEditable", std::string("false"));
  canvas.set("tabIndex", -1);
}

void PlaceFocus() {
  const val input = QtTextInput();
  if (TakesText(QGuiApplication::focusObject())) {
    if (!input.isNull()) input.call<void>("focus");
    return;
  }
  const val document = val::global("document");
  if (!input.isNull() && document["activeElement"].strictlyEquals(input)) {
    input.call<void>("blur");
  }
  if (QWindow* window = QGuiApplication::focusWindow()) {
    const val canvas = CanvasOf(*window);
    if (!canvas.isNull()) {
      val options = val::object();
      options.set("preventScroll", true);
      canvas.call<void>("focus", options);
    }
  }
}

// After Qt has moved the browser's focus for the change: it does so in the same turn.
void PlaceFocusSoon() {
  QTimer::singleShot(0, qApp, &PlaceFocus);
}

// Qt for WebAssembly marks a window that a modal dialog blocks with the class "blocked", and
// its style sheet takes the pointer away from everything inside that window: a press there
// lands on the window's element itself, which Qt does not listen to and which cannot take the
// focus. The browser's default for that press takes the focus away from Qt's elements (to the
// page's body), so that the dialog's keys would reach no window at all, and a tablet's
// keyboard would drop. That default belongs to the mousedown, which a finger's tap sends as
// well; it is prevented here, and the focus put back into the dialog in front.
bool OnBlockedWindow(const val& event) {
  const val path = event.call<val>("composedPath");
  if (path["length"].as<int>() == 0) return false;
  const val target = path[0];
  if (target["closest"].isUndefined()) return false;  // not an element
  return !target.call<val>("closest", std::string(".qt-window.blocked")).isNull();
}

void KeepFocusOnPressBehindDialog(val event) {
  if (!OnBlockedWindow(event)) return;
  event.call<void>("preventDefault");
  if (QWindow* const modal = QGuiApplication::modalWindow()) modal->requestActivate();
  PlaceFocusSoon();
}

// For the page's own controls, which give the keyboard back to the program when they are done.
void FocusProgram() {
  if (QWindow* window = QGuiApplication::focusWindow()) {
    const val canvas = CanvasOf(*window);
    if (!canvas.isNull()) canvas.call<void>("focus");
  }
}

EMSCRIPTEN_BINDINGS(pocken_keyboard_focus) {
  emscripten::function("pockenKeepFocusOnPressBehindDialog", &KeepFocusOnPressBehindDialog);
  emscripten::function("pockenFocusProgram", &FocusProgram);
}

class CanvasWatch final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
      if (auto* window = qobject_cast<QWindow*>(object)) {
        QTimer::singleShot(0, window, [window] { MakeNotEditable(CanvasOf(*window)); });
      }
    }
    return false;
  }
};

}  // namespace

void FollowKeyboardFocus() {
  qApp->installEventFilter(new CanvasWatch(qApp));
  // In the capture phase, before the browser's default for the press moves the focus.
  val::global("document")
      .call<void>("addEventListener", std::string("mousedown"),
                  val::module_property("pockenKeepFocusOnPressBehindDialog"), true);
  QObject::connect(qApp, &QGuiApplication::focusObjectChanged, qApp, &PlaceFocusSoon);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &PlaceFocusSoon);
}

}  // namespace pocken::platform
