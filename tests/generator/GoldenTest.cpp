// Whole documents from the cases under data/: each folder holds a unit (unit.pas), its settings
// (HelpParse.ini, whose template Directory is taken from the folder) and either the expected
// document (expected.rtf, byte for byte) or the expected error (expected_error.txt). The cases
// share their templates: data/shared/ holds the sets that their Directory names, and is no case.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DocAssert.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "components/qvINI_File.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

const std::filesystem::path kData =
    std::filesystem::path(SCRIVET_SOURCE_DIR) / "tests" / "generator" / "data";

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "shared") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenDocument : public ::testing::TestWithParam<std::string> {
 protected:
  std::string Folder() const { return (kData / GetParam() / "").string(); }
};

TEST_P(GoldenDocument, MatchesTheExpectedDocument) {
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  TqvINI_File ini(nullptr);
  ini.SetFilename(Folder() + "HelpParse.ini");
  ini.LoadFile();
  THelp_Parser parser(nullptr);
  parser.ini_Parmeters = &ini;
  parser.SetBaseFolder(Folder());
  // The file's bytes as they are: a byte order mark marks the unit as UTF-8.
  const std::string source = testing_support::ReadBytes(Folder() + "unit.pas");

  if (testing_support::Exists(Folder() + "expected_error.txt")) {
    const std::string expected =
        platform::Trim(testing_support::ReadBytes(Folder() + "expected_error.txt"));
    EXPECT_THROW_MSG(parser.GenerateHelpFromSource(source), generator::GenerationError, expected);
  } else {
    const std::string expected = testing_support::ReadBytes(Folder() + "expected.rtf");
    ASSERT_FALSE(expected.empty()) << "no expected.rtf in " << Folder();
    EXPECT_DOC_EQ(expected, parser.GenerateHelpFromSource(source));
    // A second generation on the same generator gives the same document: nothing of the first
    // is left in the lists.
    EXPECT_DOC_EQ(expected, parser.GenerateHelpFromSource(source));
  }
  for (const auto& message : ui.messages) ADD_FAILURE() << message.caption << ": " << message.text;
}

INSTANTIATE_TEST_SUITE_P(Data, GoldenDocument, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
