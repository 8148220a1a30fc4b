// Thread-local objects with destructors under MinGW-w64 (Windows builds only).
//
// Thread-local variables live in emulated TLS there. When a thread ends, the thread library
// runs its key destructors in the order the keys were made: the one that frees the thread's
// emulated TLS memory is made at the first access to any thread-local variable, the one that
// runs the destructors of thread-local objects only afterwards, at the first registration. So
// the destructors of a worker's thread-local strings and maps run on memory already freed, and
// scrivet-gen -j crashes now and then when its workers end. Registering one empty destructor
// before any thread-local variable is touched makes the destructor key the first one, so the
// objects are destroyed while their memory is still there.

#include <cxxabi.h>

namespace {

void Nothing(void*) {}

// Runs before the constructors of namespace-scope objects, which might touch a thread-local.
__attribute__((constructor(101))) void RegisterThreadExitFirst() {
  __cxxabiv1::__cxa_thread_atexit(Nothing, nullptr, nullptr);
}

}  // namespace

// Named by the link options of scrivet_platform, so that every program links this file.
extern "C" void scrivet_thread_exit_order() {}
