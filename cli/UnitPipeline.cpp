#include "cli/UnitPipeline.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace scrivet::cli {

// Results handed over in order of their index, whichever thread put them first. Producers stay
// at most `ahead` indices ahead of the one taken next, and hold at most about `bytes` in
// memory; the index taken next may always be worked on. Threads are woken only when they can
// go on: the taker when the result it waits for comes, the producers when half their room is
// free again or the taker is about to wait.
template <class Result>
class InOrderQueue {
 public:
  InOrderQueue(size_t count, size_t ahead, size_t bytes = SIZE_MAX)
      : results_(count), sizes_(count), ahead_(ahead), bytes_(bytes) {}

  // Blocks until index may be worked on.
  void WaitForRoom(size_t index) {
    std::unique_lock lock(mutex_);
    room_.wait(lock,
               [&] { return index == taken_ || (index < taken_ + ahead_ && held_ < bytes_); });
  }

  void Put(size_t index, Result result, size_t bytes = 0) {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      results_[index] = std::move(result);
      sizes_[index] = bytes;
      held_ += bytes;
      wake = index == awaited_;
    }
    if (wake) ready_.notify_one();
  }

  Result Take(size_t index) {
    std::unique_lock lock(mutex_);
    if (!results_[index]) {
      awaited_ = index;
      room_.notify_all();
      ready_.wait(lock, [&] { return results_[index].has_value(); });
      awaited_ = SIZE_MAX;
    }
    Result result = std::move(*results_[index]);
    results_[index].reset();
    held_ -= sizes_[index];
    taken_ = index + 1;
    const bool wake = taken_ % std::max<size_t>(1, ahead_ / 2) == 0;
    lock.unlock();
    if (wake) room_.notify_all();
    return result;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::vector<std::optional<Result>> results_;
  std::vector<size_t> sizes_;
  size_t taken_ = 0;
  size_t awaited_ = SIZE_MAX;  // the index the taker waits for
  size_t held_ = 0;
  size_t ahead_;
  size_t bytes_;
};

namespace {

// Units read ahead of the one generation job, and the bytes of made documents it may hold for
// the thread that stages them.
constexpr size_t kReadAhead = 8;
constexpr size_t kMadeAhead = 8;
constexpr size_t kHeldBytes = size_t{64} << 20;

// One unit with the calling thread's generator (made on first use); source: the unit read
// ahead, if it was.
UnitResult GenerateOne(const InputFile& input, const RunSettings& run,
                       const ClaimedOutputs& claimed, std::optional<UnitGenerator>& generator,
                       std::optional<UnitSource> source = std::nullopt) {
  if (!input.error.empty()) {
    UnitResult result;
    result.messages.push_back(input.error);
    return result;
  }
  if (!generator) generator.emplace(run, claimed);
  if (source) return generator->Generate(input.path, std::move(*source), input.from_folder);
  return generator->Generate(input.path, input.from_folder);
}

// The bytes a result holds in memory for the thread that stages it.
size_t HeldBytes(const UnitResult& result) {
  return result.pending ? result.pending->header.size() + result.pending->body.size() : 0;
}

}  // namespace

UnitPipeline::UnitPipeline(const std::vector<InputFile>& inputs, const RunSettings& run,
                           unsigned workers, size_t group, bool to_stdout,
                           const ClaimedOutputs& published)
    : inputs_(inputs),
      run_(run),
      published_(published),
      overlap_(workers == 1 && !to_stdout && inputs.size() > 1),
      threaded_(workers > 1 || overlap_ || (run.sync && !to_stdout)) {
  run_.defer_staging = overlap_;
  if (!threaded_) return;
  const size_t count = inputs.size();
  if (overlap_) {
    read_ = std::make_unique<InOrderQueue<UnitSource>>(count, kReadAhead);
    made_ = std::make_unique<InOrderQueue<UnitResult>>(count, kMadeAhead, kHeldBytes);
    // Two groups: the writing goes on through the next group while one is flushed.
    staged_ = std::make_unique<InOrderQueue<UnitResult>>(count, 2 * group);
    threads_.emplace_back([this] { Read(); });
    threads_.emplace_back([this] { StageInOrder(); });
  } else {
    made_ = std::make_unique<InOrderQueue<UnitResult>>(count, group);
  }
  for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this] { Generate(); });
}

UnitPipeline::~UnitPipeline() {
  for (std::thread& thread : threads_) thread.join();
}

UnitResult UnitPipeline::Take(size_t index) {
  if (overlap_) return staged_->Take(index);
  UnitResult result = threaded_ ? made_->Take(index)
                                : GenerateOne(inputs_[index], run_, published_, own_generator_);
  StageDocument(run_, result, published_);
  return result;
}

void UnitPipeline::Read() {
  for (size_t i = 0; i < inputs_.size(); ++i) {
    read_->WaitForRoom(i);
    read_->Put(i, inputs_[i].error.empty() ? ReadUnit(inputs_[i].path) : UnitSource{});
  }
}

void UnitPipeline::Generate() {
  std::optional<UnitGenerator> generator;  // made on first use, on this thread
  for (size_t i; (i = next_.fetch_add(1)) < inputs_.size();) {
    made_->WaitForRoom(i);
    std::optional<UnitSource> source;
    if (overlap_) source = read_->Take(i);
    UnitResult result = GenerateOne(inputs_[i], run_, published_, generator, std::move(source));
    const size_t held = HeldBytes(result);
    made_->Put(i, std::move(result), held);
  }
}

void UnitPipeline::StageInOrder() {
  for (size_t i = 0; i < inputs_.size(); ++i) {
    staged_->WaitForRoom(i);
    UnitResult result = made_->Take(i);
    StageDocument(run_, result, published_);
    staged_->Put(i, std::move(result));
  }
}

}  // namespace scrivet::cli
