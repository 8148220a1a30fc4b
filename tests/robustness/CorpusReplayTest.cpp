// Runs the checks of the fuzz targets over their seed corpus and over the inputs that once broke
// them (tests/robustness/regressions/<target>/), so every build holds those properties, not only
// the fuzzing runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzSupport.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;

// Replays stored input files through the fuzz checks as ordinary tests. InputsOf gathers a
// target's files from two folders, ReplayAll passes the bytes of each to the check it was given,
// and a non-empty result is the failure text. A separate table test covers CheckGroups itself,
// without any input files.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* folder : {"/tests/fuzz/corpus/", "/tests/robustness/regressions/"}) {
    const fs::path dir = fs::path(SCRIVET_SOURCE_DIR + std::string(folder) + target);
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename() != ".gitkeep") {
        files.push_back(entry.path());
      }
    }
  }
  // Directory iteration has no fixed order; sorting by path makes failures appear in the same
  // sequence on every system.
  std::sort(files.begin(), files.end());
  return files;
}

void ReplayAll(const std::string& target,
               const std::function<std::string(std::string_view)>& check) {
  const auto files = InputsOf(target);
  // Without this a wrong or empty folder would pass, since the loop below would have nothing to
  // check.
  ASSERT_FALSE(files.empty()) << "no seed inputs for " << target;
  for (const auto& file : files) {
    const std::string bytes = fuzz_support::ReadBytes(file.string());
    EXPECT_EQ("", check(bytes)) << file.string();
  }
}

TEST(CorpusReplay, SettingsRoundTrip) {
  ReplayAll("settings", fuzz_checks::CheckSettings);
}
TEST(CorpusReplay, GeneratorKeepsGroupsBalanced) {
  ReplayAll("generator", fuzz_checks::CheckGenerator);
}
TEST(CorpusReplay, RtfReaderTakesAnyBytes) {
  ReplayAll("rtf", fuzz_checks::CheckRtf);
}

TEST(GroupCheck, CountsBracesOutsideEscapes) {
  struct Case {
    const char* rtf;
    bool balanced;
  };
  // An escaped backslash doesn't escape the brace after it: in {\\}} the first } closes the group
  // and the second has none to close.
  const Case cases[] = {
      {"", true},         {"{}", true},  {"{\\{}", true}, {"{\\}}", true},      {"{\\\\}", true},
      {"{\\\\}}", false}, {"}{", false}, {"{{}", false},  {"{\\b x}\\}", true}, {"{x\\", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.balanced, fuzz_support::CheckGroups(c.rtf).balanced) << c.rtf;
  }
}

}  // namespace
