#pragma once
// Generations of units on a worker thread, one at a time, for the window. A new request
// cancels the generation still running: its result is dropped when it comes. The generator has
// no point at which it could stop, so the new request runs once that one has ended; a request
// made meanwhile replaces the one waiting. Results reach the owner's thread through its event
// loop.

#include <QObject>
#include <functional>
#include <optional>
#include <thread>

#include "app/UnitGeneration.h"

namespace scrivet::app {

class GenerationRunner {
 public:
  using Done = std::function<void(GenerationResult&& result)>;

  GenerationRunner(QObject* owner, Done done) : owner_(owner), done_(std::move(done)) {}
  // Waits for the generation still running.
  ~GenerationRunner();
  GenerationRunner(const GenerationRunner&) = delete;
  GenerationRunner& operator=(const GenerationRunner&) = delete;

  void Start(GenerationRequest request);
  // A generation is running or waiting, and its result has not been handed over.
  bool Busy() const { return running_ || waiting_.has_value(); }

 private:
  void Launch(GenerationRequest request);
  void Finished(unsigned id, GenerationResult&& result);

  QObject* owner_;
  Done done_;
  unsigned latest_ = 0;  // the id of the newest request
  bool running_ = false;
  std::optional<GenerationRequest> waiting_;
  std::jthread worker_;
};

}  // namespace scrivet::app
