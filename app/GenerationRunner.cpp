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
    auto result = std::make_shared<GenerationResult>(GenerateUnit(request));
    QMetaObject::invokeMethod(
        owner_, [this, id, result] { Finished(id, std::move(*result)); }, Qt::QueuedConnection);
  });
}

void GenerationRunner::Finished(unsigned id, GenerationResult&& result) {
  running_ = false;
  if (waiting_) {
    GenerationRequest next = std::move(*waiting_);
    waiting_.reset();
    Launch(std::move(next));
    return;
  }
  if (id != latest_) return;
  done_(std::move(result));
}

}  // namespace scrivet::app
