#pragma once
// One build at a time on a worker thread for an object of the user-interface thread: the work
// runs on the worker, its result is handed to the owner's thread through the event loop. A new
// build stops the one still running (its work sees the stop through its token and gives up;
// a result that arrives late is dropped), and so does the end of the owner.

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

namespace scrivet::app {

template <typename Result>
class BackgroundBuild {
 public:
  // Runs on the worker. target: the owner's thread, where Qt objects of the result must be
  // moved before they are returned. Nothing: stopped.
  using Work = std::function<std::optional<Result>(std::stop_token stop, QThread* target)>;
  // Runs on the owner's thread with the result.
  using Done = std::function<void(Result&& result)>;

  explicit BackgroundBuild(QObject* owner) : owner_(owner) {}
  ~BackgroundBuild() { Stop(); }
  BackgroundBuild(const BackgroundBuild&) = delete;
  BackgroundBuild& operator=(const BackgroundBuild&) = delete;

  void Start(Work work, Done done) {
    Stop();
    const unsigned generation = ++generation_;
    running_ = true;
    QThread* target = owner_->thread();
    worker_ = std::jthread([this, generation, target, work = std::move(work),
                            done = std::move(done)](std::stop_token stop) {
      auto result = std::make_shared<std::optional<Result>>(work(stop, target));
      if (!*result) return;
      // Dropped if the owner is gone by then.
      QMetaObject::invokeMethod(
          owner_,
          [this, generation, result, done] {
            if (generation != generation_) return;  // a later build replaced this one
            if (worker_.joinable()) worker_.join();
            running_ = false;
            done(std::move(**result));
          },
          Qt::QueuedConnection);
    });
  }

  bool Running() const { return running_; }

  // Stops the build still running and waits for its worker.
  void Stop() {
    if (worker_.joinable()) {
      worker_.request_stop();
      worker_.join();
    }
    running_ = false;
  }

 private:
  QObject* owner_;
  unsigned generation_ = 0;
  bool running_ = false;
  std::jthread worker_;
};

}  // namespace scrivet::app
