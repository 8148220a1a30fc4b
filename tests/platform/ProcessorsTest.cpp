#include "platform/Processors.h"

#include <gtest/gtest.h>

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

using namespace scrivet;

namespace {

// At least one; on Linux exactly what the calling thread's affinity allows, so a thread pinned
// to one processor is told 1 while the others keep their count.
TEST(Processors, AreThoseTheThreadMayRunOn) {
  const unsigned all = platform::ProcessorsToRunOn();
  EXPECT_GE(all, 1u);
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_EQ(all, static_cast<unsigned>(CPU_COUNT(&set)));
  int first = 0;
  while (!CPU_ISSET(first, &set)) ++first;
  unsigned pinned = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) pinned = platform::ProcessorsToRunOn();
  }).join();
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(platform::ProcessorsToRunOn(), all);
#endif
}

}  // namespace
