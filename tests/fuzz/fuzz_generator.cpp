// libFuzzer entry: see CheckGenerator in FuzzChecks.h for the property every input is held to.

#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "FuzzSupport.h"

using namespace scrivet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Require(fuzz_checks::CheckGenerator({reinterpret_cast<const char*>(data), size}),
                        "fuzz_generator");
  return 0;
}
