#include "app/GenerationRunner.h"

#include <QMetaObject>
#include <memory>

namespace scrivet::app {

GenerationRunner::~GenerationRunner() {
  if (worker_.joinable()) worker_.join();
}

void GenerationRunner::Start(GenerationRequest request) {
  ++latest_;
  if (running_) {
    waiting_ = std::move(request);
    return;
  }
  Launch(std::move(request));
}

void GenerationRunner::Launch(GenerationRequest request) {
  if (worker_.joinable()) worker_.join();
  running_ = true;
  const unsigned id = latest_;
  worker_ = std::jthread([this, id, request = std::move(request)] {
    auto ready = std::make_shared<ReadyDocument>();
    ready->result = GenerateUnit(request);
    if (!ready->result.text.empty()) {
      ready->plain = PreparePlainText(ready->result.text);
      ready->for_view = ready->result.text;
    }
    QMetaObject::invokeMethod(
        owner_, [this, id, ready] { Finished(id, std::move(*ready)); }, Qt::QueuedConnection);
  });
}

void GenerationRunner::Finished(unsigned id, ReadyDocument&& ready) {
  // The worker has handed its result over and ends at once; joining it here makes all it wrote
  // visible to this thread, whatever the event queue that carried the result guarantees.
  if (worker_.joinable()) worker_.join();
  running_ = false;
  if (waiting_) {
    GenerationRequest next = std::move(*waiting_);
    waiting_.reset();
    Launch(std::move(next));
    return;
  }
  if (id != latest_) return;
  done_(std::move(ready));
}

}  // namespace scrivet::app
