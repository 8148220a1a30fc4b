#include "cli/UnitPipeline.h"

#include <algorithm>
#include <filesystem>

#include "cli/InOrderWorkers.h"
#include "platform/NativePath.h"
#include "platform/ParallelFor.h"
#include "platform/Processors.h"

namespace scrivet::cli {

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
  // A file without a unit line is no part of a project, also when named on the command line.
  const bool skip_non_units = input.from_folder || run.outline;
  if (source) return generator->Generate(input.path, std::move(*source), skip_non_units);
  return generator->Generate(input.path, skip_non_units);
}

// A unit whose work ended in an exception: failed, with the cause.
UnitResult FailedUnit(const std::exception_ptr& failure) {
  UnitResult result;
  result.messages.emplace_back(UnexpectedFailure(failure));
  return result;
}

// The bytes a result holds in memory for the thread that stages it.
size_t HeldBytes(const UnitResult& result) {
  return result.pending ? result.pending->header.size() + result.pending->body.size() : 0;
}

// The inputs by decreasing file size (an unreadable one counts as empty), ties in input order.
std::vector<size_t> LargestFirst(const std::vector<InputFile>& inputs) {
  std::vector<std::uintmax_t> sizes(inputs.size(), 0);
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::file_size(platform::NativePath(inputs[i].path), ec);
    if (!ec) sizes[i] = size;
  }
  return platform::LargestFirst(inputs.size(), [&](size_t i) { return sizes[i]; });
}

}  // namespace

UnitPipeline::UnitPipeline(const std::vector<InputFile>& inputs, const RunSettings& run,
                           unsigned workers, size_t group, bool to_stdout,
                           const ClaimedOutputs& claimed)
    : inputs_(inputs),
      run_(run),
      claimed_(claimed),
      overlap_(workers == 1 && !to_stdout && inputs.size() > 1 &&
               platform::ProcessorsToRunOn() > 1),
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
  } else if (run.outline) {
    // A project holds every result to its end anyway: the units are generated largest first,
    // so the largest is not the last to finish, and taken in input order as always.
    order_ = LargestFirst(inputs);
    made_ = std::make_unique<InOrderQueue<UnitResult>>(count, count);
  } else {
    made_ = std::make_unique<InOrderQueue<UnitResult>>(count, group);
  }
  for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this] { Generate(); });
}

UnitPipeline::~UnitPipeline() {
  // A run that ends early (an exception on the taking thread) leaves units untaken: the threads
  // waiting for room or for a result are let go first.
  if (read_) read_->Stop();
  if (made_) made_->Stop();
  if (staged_) staged_->Stop();
  for (std::thread& thread : threads_) thread.join();
}

UnitResult UnitPipeline::Take(size_t index) {
  if (overlap_) return staged_->Take(index);
  UnitResult result;
  try {
    result = threaded_ ? made_->Take(index)
                       : GenerateOne(inputs_[index], run_, claimed_, own_generator_);
  } catch (...) {
    result = FailedUnit(std::current_exception());
  }
  StageDocument(run_, result, claimed_);
  return result;
}

// Each loop of the threads turns whatever its step throws into the unit's failure and goes on,
// so the queues keep moving and no thread is left waiting for a unit that never comes.

void UnitPipeline::Read() {
  for (size_t i = 0; i < inputs_.size(); ++i) {
    if (!read_->WaitForRoom(i)) return;
    UnitSource source;
    if (inputs_[i].error.empty()) source = ReadUnit(inputs_[i].path);
    read_->Put(i, std::move(source));
  }
}

void UnitPipeline::Generate() {
  std::optional<UnitGenerator> generator;  // made on first use, on this thread
  for (size_t k; (k = next_.fetch_add(1)) < inputs_.size();) {
    const size_t i = order_.empty() ? k : order_[k];
    if (!made_->WaitForRoom(i)) return;
    UnitResult result;
    try {
      std::optional<UnitSource> source;
      if (overlap_) source = read_->Take(i);
      if (made_->Stopped() || (read_ && read_->Stopped())) return;
      result = GenerateOne(inputs_[i], run_, claimed_, generator, std::move(source));
    } catch (...) {
      generator.reset();  // made again for the next unit, whatever state the failure left
      result = FailedUnit(std::current_exception());
    }
    const size_t held = HeldBytes(result);
    made_->Put(i, std::move(result), held);
  }
}

void UnitPipeline::StageInOrder() {
  for (size_t i = 0; i < inputs_.size(); ++i) {
    if (!staged_->WaitForRoom(i)) return;
    UnitResult result = made_->Take(i);
    if (staged_->Stopped()) return;
    StageDocument(run_, result, claimed_);
    staged_->Put(i, std::move(result));
  }
}

}  // namespace scrivet::cli
