// Thread-local objects with destructors in threads that end: scrivet-gen -j runs its
// generators this way (see platform/Win32ThreadExit.cpp).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

thread_local std::string scope;

TEST(WindowsThreads, ThreadLocalObjectsAreDestroyedWhileTheirMemoryLives) {
  size_t total = 0;
  for (int round = 0; round < 100; ++round) {
    std::vector<std::thread> workers;
    std::vector<size_t> sizes(8);
    for (size_t i = 0; i < sizes.size(); ++i) {
      // Each thread writes only its own element of sizes, which needs no lock, and the vector
      // outlives the threads because they are joined below. The strings are long enough to need
      // heap memory, which their destructors release at thread exit.
      workers.emplace_back([i, &sizes] {
        thread_local std::map<size_t, std::unique_ptr<std::string>> cache;
        scope = std::string(100 + i, 'a');
        cache.emplace(i, std::make_unique<std::string>(200, 'x'));
        sizes[i] = scope.size() + cache.at(i)->size();
      });
    }
    for (std::thread& worker : workers) worker.join();
    for (size_t size : sizes) total += size;
  }
  // Worker i adds 100 + i + 200, so eight workers give 8 * 300 plus 0 + 1 + ... + 7 = 28.
  EXPECT_EQ(total, 100u * (8 * 300 + 28));
}

}  // namespace
