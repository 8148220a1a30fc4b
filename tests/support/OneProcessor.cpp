/*
 * Pins a new thread to a single processor, runs the work there and waits for its end. Threads that
 * the work starts inherit the restriction, while the caller keeps its own set of processors.
 */
#include "OneProcessor.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace scrivet::testing_support {

bool OnOneProcessor(const std::function<void()>& work) {
#ifdef __linux__
  bool pinned = false;
  std::thread([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) return;
    pinned = true;
    // An exception must not leave work: nothing on this thread catches it, so it would end the
    // process.
    work();
  }).join();
  return pinned;
#else
  (void)work;
  return false;
#endif
}

}  // namespace scrivet::testing_support
