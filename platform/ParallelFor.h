#pragma once
// Runs independent pieces of work (one per document, say) on the machine's cores.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/Processors.h"

namespace scrivet::platform {

// Runs work(i) for every i below n, on at most `threads` threads (the calling thread among
// them; 0: one per core). Each i is run once; the order among threads is not fixed. After a
// failure no further i starts, and the first exception is thrown again once every thread has
// stopped.
template <typename Work>
void ParallelFor(size_t n, Work work, size_t threads = 0) {
  if (threads == 0) threads = ProcessorsToRunOn();
  threads = std::min(n, threads);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr first_error;
  std::mutex error_mutex;
  auto run = [&] {
    for (size_t i; !failed && (i = next.fetch_add(1)) < n;) {
      try {
        work(i);
      } catch (...) {
        std::lock_guard lock(error_mutex);
        if (!first_error) first_error = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(run);
  run();
  for (std::thread& thread : pool) thread.join();
  if (first_error) std::rethrow_exception(first_error);
}

// The indices below n by decreasing size(i), ties in index order: pieces of work taken in this
// order do not leave the largest one running alone at the end.
template <typename Size>
std::vector<size_t> LargestFirst(size_t n, Size size) {
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return size(a) > size(b); });
  return order;
}

}  // namespace scrivet::platform
