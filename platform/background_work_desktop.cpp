#include "platform/background_work.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

namespace pocken::platform {
namespace {

struct Job {
  QPromise<void> promise;
  std::shared_ptr<std::exception_ptr> failure;
  Work work;
};

void Run(Job& job) {
  job.promise.start();
  try {
    job.work();
  } catch (...) {
    *job.failure = std::current_exception();
  }
  job.promise.finish();
}

// The jobs in the order given, and the thread that runs them one by one. Detached, not
// pooled: a pool waits for its threads when the program ends, and a thread blocked on a
// stopped file system would hold the program open. The queue is never destroyed, as the
// thread may outlive everything else.
class Queue {
 public:
  static Queue& Instance() {
    static auto* queue = new Queue;
    return *queue;
  }

  void Add(Job job) {
    const std::lock_guard hold(mutex_);
    jobs_.push_back(std::move(job));
    if (!started_) {
      started_ = true;
      std::thread([this] { RunAll(); }).detach();
    }
    added_.notify_one();
  }

 private:
  void RunAll() {
    for (;;) {
      std::unique_lock hold(mutex_);
      added_.wait(hold, [this] { return !jobs_.empty(); });
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      hold.unlock();
      Run(job);
    }
  }

  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<Job> jobs_;
  bool started_ = false;
};

}  // namespace

void RunInBackground(QObject& receiver, Work work, WorkDone done) {
  Job job{QPromise<void>(), std::make_shared<std::exception_ptr>(), std::move(work)};
  auto* watcher = new QFutureWatcher<void>;
  QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, &QObject::deleteLater);
  // Tied to the receiver: once it goes, the finished work tells nobody.
  QObject::connect(watcher, &QFutureWatcher<void>::finished, &receiver,
                   [failure = job.failure, done = std::move(done)] { done(*failure); });
  watcher->setFuture(job.promise.future());
  Queue::Instance().Add(std::move(job));
}

}  // namespace pocken::platform
