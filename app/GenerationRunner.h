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

#include "app/PlainView.h"
#include "app/UnitGeneration.h"

namespace scrivet::app {

// A generation's result with its document made ready for both views beside the window: a
// large document's lines and copies take longer than the window may stand still.
struct ReadyDocument {
  GenerationResult result;
  PlainText plain;       // for the straight text view; empty when nothing was generated
  std::string for_view;  // the formatted view's own copy of the document
};

class GenerationRunner {
 public:
  using Done = std::function<void(ReadyDocument&& ready)>;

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
  void Finished(unsigned id, ReadyDocument&& ready);

  QObject* owner_;
  Done done_;
  unsigned latest_ = 0;  // the id of the newest request
  bool running_ = false;
  std::optional<GenerationRequest> waiting_;
  std::jthread worker_;
};

}  // namespace scrivet::app
