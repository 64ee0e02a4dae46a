#include "bench/startup_probe.h"

#include <cstdio>

#include <QEvent>
#include <QMetaObject>

namespace pocken::bench {
namespace {

class FirstPaintWatcher final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued, so that it runs once the whole window, children included, has been painted
      // and flushed.
      QMetaObject::invokeMethod(
          this,
          [] {
            std::fputc('p', stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

int RunUntilFirstPaint(QApplication& application) {
  FirstPaintWatcher watcher;
  application.installEventFilter(&watcher);
  return application.exec();
}

}  // namespace pocken::bench
