#pragma once
// Work on many inputs in parallel, results taken in input order: work(i) runs on a pool of
// threads (on the calling thread alone for one worker), and the calling thread receives each
// result through take(i, result) in order of i, whichever worker finished first. Workers stay
// at most `ahead` inputs in front of the one taken next, so results held at once stay few.
// An exception of work(i) reaches the calling thread when it takes i; one of take stops the
// workers, which are joined before it goes on: no exception leaves a thread waiting or unjoined.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scrivet::cli {

// Results handed over in order of their index, whichever thread put them first. Producers stay
// at most `ahead` indices ahead of the one taken next, and hold at most about `bytes` in
// memory; the index taken next may always be worked on. Threads are woken only when they can
// go on: the taker when the result it waits for comes, the producers when half their room is
// free again or the taker is about to wait. Stop releases every thread that waits, for good.
template <class Result>
class InOrderQueue {
 public:
  InOrderQueue(size_t count, size_t ahead, size_t bytes = SIZE_MAX)
      : results_(count), sizes_(count), ahead_(ahead), bytes_(bytes) {}

  // Blocks until index may be worked on; false once stopped.
  bool WaitForRoom(size_t index) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] {
      return stopped_ || index == taken_ || (index < taken_ + ahead_ && held_ < bytes_);
    });
    return !stopped_;
  }

  // Wakes every waiting thread and lets none wait again: WaitForRoom gives false, Take an
  // empty result.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
    ready_.notify_all();
  }
  bool Stopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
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
      ready_.wait(lock, [&] { return stopped_ || results_[index].has_value(); });
      awaited_ = SIZE_MAX;
      if (!results_[index]) return Result{};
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
  bool stopped_ = false;
};

// Stops a queue and joins its threads when it goes out of scope, however that happens.
template <class Queue, class Thread>
class StopAndJoin {
 public:
  StopAndJoin(Queue& queue, std::vector<Thread>& threads) : queue_(queue), threads_(threads) {}
  ~StopAndJoin() {
    queue_.Stop();
    for (Thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }
  StopAndJoin(const StopAndJoin&) = delete;
  StopAndJoin& operator=(const StopAndJoin&) = delete;

 private:
  Queue& queue_;
  std::vector<Thread>& threads_;
};

template <class Result, class Work, class Take>
void RunInOrder(size_t count, unsigned workers, size_t ahead, Work work, Take take) {
  if (workers <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      Result result = work(i);
      take(i, result);
    }
    return;
  }
  InOrderQueue<Result> results(count, std::max<size_t>(ahead, workers));
  std::vector<std::exception_ptr> failures(count);
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  const StopAndJoin<InOrderQueue<Result>, std::thread> guard(results, pool);
  for (unsigned w = 0; w < std::min<size_t>(workers, count); ++w) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < count;) {
        if (!results.WaitForRoom(i)) return;
        try {
          results.Put(i, work(i));
        } catch (...) {
          failures[i] = std::current_exception();
          results.Put(i, Result{});
        }
      }
    });
  }
  for (size_t i = 0; i < count; ++i) {
    Result result = results.Take(i);
    if (failures[i]) std::rethrow_exception(failures[i]);
    take(i, result);
  }
}

}  // namespace scrivet::cli
