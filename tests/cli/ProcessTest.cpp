// The built program run as a process, with the settings and templates the build put beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "CliRun.h"
#include "DocAssert.h"
#include "TempDir.h"
#include "cli/ScrivetGen.h"

using namespace scrivet;

namespace {

using cli_test::ExampleUnit;
using cli_test::FolderNames;
using cli_test::RunProcess;
using cli_test::ShippedIni;
using testing_support::ReadBytes;
using testing_support::TempDir;

TEST(Process, DefaultSettingsBesideTheProgram) {
  TempDir dir;
  // No --ini is given, so the program has to find its settings by itself.
  const auto r = RunProcess(
      {"-o", dir.File("out"), ExampleUnit("Inventory.pas"), ExampleUnit("TextFilters.pp")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(r.out, "");
  // The summary goes on with the time taken, which differs from run to run, so the comparison
  // stops at the parenthesis.
  EXPECT_TRUE(r.err.starts_with("2 units: 2 written, 0 failed (")) << r.err;
  EXPECT_EQ(FolderNames(dir.File("out")),
            (std::vector<std::string>{"Inventory_gen.rtf", "TextFilters_gen.rtf"}));
  // The expected document is made from the shipped settings, so a program that picked up other
  // settings or templates would show a difference here.
  EXPECT_DOC_EQ(cli_test::GenerateWithSettings(ExampleUnit("TextFilters.pp"), ShippedIni()),
                ReadBytes(dir.File("out/TextFilters_gen.rtf")));
}

TEST(Process, StdoutCarriesExactlyTheDocumentBytes) {
  const auto r = RunProcess({"--stdout", "-q", ExampleUnit("Gauges.pas")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  // -q silences the summary, so a run without errors leaves this stream empty.
  EXPECT_EQ(r.err, "");
  EXPECT_DOC_EQ(cli_test::GenerateWithSettings(ExampleUnit("Gauges.pas"), ShippedIni()), r.out);
}

TEST(Process, ExitStatusOfEachOutcome) {
  TempDir dir;
  const std::string good = dir.Write("good.pas", "unit Good;\ninterface\nimplementation\n");
  const std::string open = dir.Write("open.pas", "unit Open;\ninterface\nprocedure P(\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err_start;
  };
  // One failed input gives kExitFailed even when another unit succeeds, as in the second row.
  // kExitUsage stands for a run that was asked for wrongly as a whole: missing settings, two units
  // for --stdout, or an unknown option. Rows that write documents have output folders of their
  // own, so none sees the files of another.
  const Case cases[] = {
      {{"-q", "-o", dir.File("o1"), good}, cli::kExitOk, ""},
      {{"-q", "-o", dir.File("o2"), good, open},
       cli::kExitFailed,
       open + ":3: error: The declaration that starts at line 3 is not closed"},
      {{"-q", "-o", dir.File("o3"), dir.File("nothing.pas")},
       cli::kExitFailed,
       dir.File("nothing.pas") + ": error: No such file or folder."},
      {{"--ini", dir.File("none.ini"), good},
       cli::kExitUsage,
       dir.File("none.ini") + ": error: The settings file does not exist."},
      {{"--stdout", good, open},
       cli::kExitUsage,
       "scrivet-gen: --stdout needs exactly one unit, the arguments give 2"},
      {{"--frobnicate"}, cli::kExitUsage, "scrivet-gen: unknown option \"--frobnicate\""},
  };
  for (const Case& c : cases) {
    const auto r = RunProcess(c.args);
    EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args) << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err_start)) << r.err;
  }
}

TEST(Process, CheckFindsTheErrorsOfABrokenDocument) {
  TempDir dir;
  const auto generated = RunProcess({"-q", "-o", dir.File("docs"), ExampleUnit("TextFilters.pp")});
  // Stops here on failure, since the check below would have no document to read.
  ASSERT_EQ(generated.code, cli::kExitOk) << generated.err;
  const auto sound = RunProcess({"--check", "-q", dir.File("docs")});
  EXPECT_EQ(sound.code, cli::kExitOk) << sound.err;
  EXPECT_EQ(sound.err, "");

  // The footnote marked "#" defines the topic A, but the link on "B" leads to Nowhere, which no
  // footnote defines. All of it is on the first line, hence ":1:" below.
  const std::string broken =
      dir.Write("broken.rtf", "{\\rtf1\\ansi #{\\footnote A}{\\uldb B}{\\v Nowhere}\\par\r\n");
  const auto r = RunProcess({"--check", broken});
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_NE(r.err.find(broken + ":1: error: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 document: 0 sound, 1 with errors"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The generator's golden cases once more, through the program: each folder under
// tests/generator/data holds unit.pas, its HelpParse.ini and expected.rtf or expected_error.txt
// (data/shared holds the cases' templates).
TEST(Process, GeneratorGoldenCasesThroughTheProgram) {
  const std::filesystem::path data =
      std::filesystem::path(SCRIVET_SOURCE_DIR) / "tests" / "generator" / "data";
  // Counted so that an empty data folder fails the test at the end instead of passing with nothing
  // compared.
  size_t cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (!entry.is_directory() || entry.path().filename() == "shared") continue;
    ++cases;
    const std::string folder = entry.path().string() + "/";
    const std::string unit = folder + "unit.pas";
    const auto r = RunProcess({"--ini", folder + "HelpParse.ini", "--stdout", "-q", unit});
    // The presence of expected_error.txt alone decides whether the case must fail or give a
    // document.
    if (testing_support::Exists(folder + "expected_error.txt")) {
      std::string expected = ReadBytes(folder + "expected_error.txt");
      // Line ends at the end of the file are not part of the message; the comparison below adds
      // its own single "\n".
      while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) {
        expected.pop_back();
      }
      EXPECT_EQ(r.code, cli::kExitFailed) << folder;
      EXPECT_EQ(r.out, "") << folder;
      // "UNIT:LINE: error: message", the line being the one that the message names.
      std::smatch line;
      ASSERT_TRUE(std::regex_search(expected, line, std::regex("line ([0-9]+)"))) << folder;
      EXPECT_EQ(r.err, unit + ":" + line[1].str() + ": error: " + expected + "\n") << folder;
    } else {
      EXPECT_EQ(r.code, cli::kExitOk) << folder << r.err;
      EXPECT_DOC_EQ(ReadBytes(folder + "expected.rtf"), r.out) << folder;
    }
  }
  EXPECT_GT(cases, 0u);
}

}  // namespace
