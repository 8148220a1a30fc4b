#include "platform/Processors.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

#include "OneProcessor.h"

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
  unsigned pinned = 0;
  testing_support::OnOneProcessor([&] { pinned = platform::ProcessorsToRunOn(); });
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(platform::ProcessorsToRunOn(), all);
#endif
}

}  // namespace
