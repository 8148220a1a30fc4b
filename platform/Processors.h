#pragma once
// How many processors the process may run on.

namespace scrivet::platform {

// The processors the calling thread may run on now (its affinity, where the system keeps one;
// else the processors online): at least 1. Threads that only overlap waiting with work gain
// nothing when this is 1, and their hand-overs cost time.
unsigned ProcessorsToRunOn();

}  // namespace scrivet::platform
