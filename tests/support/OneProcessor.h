#pragma once
// Runs a piece of a test as a program that may run on one processor only.

#include <functional>

namespace scrivet::testing_support {

// Runs work on a thread of its own that may run on one processor only (the first the calling
// thread may run on); false, and work not run, where that cannot be set.
bool OnOneProcessor(const std::function<void()>& work);

}  // namespace scrivet::testing_support
