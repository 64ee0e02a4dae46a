#include "platform/background_work.h"

#include <memory>
#include <thread>
#include <utility>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

namespace pocken::platform {

void RunInBackground(QObject& receiver, Work work, WorkDone done) {
  auto failure = std::make_shared<std::exception_ptr>();
  QPromise<void> promise;
  auto* watcher = new QFutureWatcher<void>;
  QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, &QObject::deleteLater);
  // Tied to the receiver: once it goes, the finished work tells nobody.
  QObject::connect(watcher, &QFutureWatcher<void>::finished, &receiver,
                   [failure, done = std::move(done)] { done(*failure); });
  watcher->setFuture(promise.future());
  // Detached, not pooled: a pool waits for its threads when the program ends, and a thread
  // blocked on a stopped file system would hold the program open.
  std::thread([promise = std::move(promise), failure, work = std::move(work)]() mutable {
    promise.start();
    try {
      work();
    } catch (...) {
      *failure = std::current_exception();
    }
    promise.finish();
  }).detach();
}

}  // namespace pocken::platform
