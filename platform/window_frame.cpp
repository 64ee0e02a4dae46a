#include "platform/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/keyboard_focus.h"
#include "platform/screen_fit.h"

namespace pocken::platform {
namespace {

// Keeps a window's outer frame on the given rectangle while the window system tells the
// frame, which X11 window managers do only some time after the window is mapped.
class OuterGeometry final : public QObject {
 public:
  OuterGeometry(QWidget& window, const QRect& outer)
      : QObject(&window), window_(window), outer_(outer) {}

  void Apply() {
    appliedFrame_ = Frame();
    window_.resize(outer_.size().shrunkBy(appliedFrame_).expandedTo(QSize(1, 1)));
    window_.move(outer_.topLeft());
  }

  // Watches the window's first events for a frame other than the one applied; gives up
  // after a frame was found or after a few seconds, so later moves and resizes are the
  // user's.
  void Watch() {
    window_.windowHandle()->installEventFilter(this);
    QTimer::singleShot(kWatchMilliseconds, this, [this] { StopWatching(); });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
      const QMargins frame = Frame();
      if (frame != appliedFrame_) {
        Apply();
        if (!frame.isNull()) StopWatching();
      }
    }
    return false;
  }

 private:
  static constexpr int kWatchMilliseconds = 3000;

  QMargins Frame() const {
    return window_.windowHandle() != nullptr ? window_.windowHandle()->frameMargins() : QMargins();
  }

  void StopWatching() {
    if (window_.windowHandle() != nullptr) window_.windowHandle()->removeEventFilter(this);
  }

  QWidget& window_;
  QRect outer_;
  QMargins appliedFrame_;
};

ScreenArea AreaOf(const QScreen& screen) {
  return {screen.geometry(), screen.availableGeometry()};
}

}  // namespace

void SetOuterGeometry(QWidget& window, const QRect& outer) {
  // A move before the native window exists makes the position that of the frame.
  window.move(outer.topLeft());
  // The native window, whose frame some window systems know at once.
  KeepingFocus(window, [&window] { window.winId(); });
  auto* geometry = new OuterGeometry(window, outer);
  geometry->Apply();
  geometry->Watch();
}

QRect OnScreen(const QRect& outer) {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) return outer;
  QList<ScreenArea> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.append(AreaOf(*screen));
  return FitOnScreen(outer, ScreenAt(outer.topLeft(), screens, AreaOf(*primary)).available);
}

}  // namespace pocken::platform
