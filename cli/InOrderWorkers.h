#pragma once
// Work on many inputs in parallel, results taken in input order: work(i) runs on a pool of
// threads (on the calling thread alone for one worker), and the calling thread receives each
// result through take(i, result) in order of i, whichever worker finished first. Workers stay
// at most `ahead` inputs in front of the one taken next, so results held at once stay few.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scrivet::cli {

template <class Result, class Work, class Take>
void RunInOrder(size_t count, unsigned workers, size_t ahead, Work work, Take take) {
  if (workers <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      Result result = work(i);
      take(i, result);
    }
    return;
  }
  ahead = std::max<size_t>(ahead, workers);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> results(count);
  size_t taken = 0;
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < std::min<size_t>(workers, count); ++w) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < count;) {
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return i < taken + ahead; });
        }
        Result result = work(i);
        {
          std::lock_guard lock(mutex);
          results[i] = std::move(result);
        }
        changed.notify_all();
      }
    });
  }
  for (size_t i = 0; i < count; ++i) {
    Result result;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return results[i].has_value(); });
      result = std::move(*results[i]);
      results[i].reset();
      taken = i + 1;
    }
    changed.notify_all();
    take(i, result);
  }
  for (std::thread& thread : pool) thread.join();
}

}  // namespace scrivet::cli
