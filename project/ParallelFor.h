#pragma once
// Runs independent pieces of the project stage (one per document, say) on the machine's cores.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace scrivet::project {

// Runs work(i) for every i below n, on at most `threads` threads (the calling thread among
// them; 0: one per core). Each i is run once; the order among threads is not fixed.
template <typename Work>
void ParallelFor(size_t n, Work work, size_t threads = 0) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(n, threads);
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;) work(i);
  };
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(run);
  run();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace scrivet::project
