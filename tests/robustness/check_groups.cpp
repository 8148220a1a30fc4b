// scrivet-check-groups FILE...: prints each file whose RTF groups are not balanced, with where
// they go wrong, and exits 1 when there is one. A checker of its own for the sweep over real
// code, independent of the RTF reader.

#include <cstdio>
#include <string>

#include "FuzzSupport.h"

using namespace scrivet;

int main(int argc, char** argv) {
  int unbalanced = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string bytes = fuzz_support::ReadBytes(argv[i]);
    const auto groups = fuzz_support::CheckGroups(bytes);
    if (bytes.empty() || !groups.balanced) {
      ++unbalanced;
      std::printf("%s: %s\n", argv[i],
                  bytes.empty() ? "empty or unreadable" : groups.problem.c_str());
    }
  }
  return unbalanced == 0 ? 0 : 1;
}
