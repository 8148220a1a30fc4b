// Golden projects: each folder of data/ holds units/, a HelpParse.ini, the exit status and the
// expected project files. scrivet-gen --project FOLDER-NAME -o OUT units/ must write exactly
// those files (plus the template folder's bitmaps), and the project must check clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "CliRun.h"
#include "DocAssert.h"
#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "cli/ProjectManifest.h"
#include "cli/ScrivetGen.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;
const fs::path kData = fs::path(SCRIVET_SOURCE_DIR) / "tests" / "project" / "data";

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kData)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenProject : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenProject, WritesTheExpectedFiles) {
  const std::string name = GetParam();
  const fs::path folder = kData / name;
  testing_support::TempDir out;
  const cli_test::RunResult run =
      cli_test::RunInProcess({"-q", "-j1", "--ini", (folder / "HelpParse.ini").string(),
                              "--project", name, "-o", out.Path(), (folder / "units").string()});
  const std::string status = testing_support::ReadBytes((folder / "exit-status").string());
  EXPECT_EQ(run.code, std::stoi(status)) << run.err;

  std::vector<std::string> expected_names;
  for (const auto& entry : fs::directory_iterator(folder / "expected")) {
    const std::string file = entry.path().filename().string();
    expected_names.push_back(file);
    EXPECT_DOC_EQ(testing_support::ReadBytes(entry.path().string()),
                  testing_support::ReadBytes(out.File(file)))
        << file;
  }
  for (const char* bitmap : {"Abstract.bmp", "Protected.bmp", "Published.bmp", "ReadOnly.bmp"}) {
    expected_names.push_back(bitmap);
    EXPECT_EQ(
        testing_support::ReadBytes(out.File(bitmap)),
        testing_support::ReadBytes((fs::path(SCRIVET_SOURCE_DIR) / "templates" / bitmap).string()));
  }
  // Beside them the list of what the project wrote, for its next run.
  const std::string manifest = name + ".manifest";
  EXPECT_EQ(testing_support::ReadBytes(out.File(manifest)),
            cli::ManifestText({expected_names.begin(), expected_names.end()}));
  expected_names.push_back(manifest);
  std::sort(expected_names.begin(), expected_names.end());
  EXPECT_EQ(cli_test::FolderNames(out.Path()), expected_names);

  const cli_test::RunResult check = cli_test::RunInProcess({"--check", out.File(name + ".hpj")});
  EXPECT_EQ(check.code, cli::kExitOk) << check.err;
  EXPECT_NE(check.err.find(" 0 errors, 0 warnings ("), std::string::npos) << check.err;
}

INSTANTIATE_TEST_SUITE_P(Data, GoldenProject, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

TEST(ProjectRunTest, SummaryLineNamesWhatLinkingDid) {
  testing_support::TempDir out;
  const fs::path folder = kData / "Ancestors";
  const cli_test::RunResult run =
      cli_test::RunInProcess({"--ini", (folder / "HelpParse.ini").string(), "--project",
                              "Ancestors", "-o", out.Path(), (folder / "units").string()});
  EXPECT_EQ(run.code, cli::kExitOk);
  EXPECT_NE(run.err.find("\nproject Ancestors: 55 topics; 106 jumps: 91 within a document, 7 "
                         "across documents, 5 to inherited members, 3 made plain text; 2 ids "
                         "made unique; 54 ALinks: 16 made plain text, 1 A keywords made unique; "
                         "25 empty lists left out\n"),
            std::string::npos)
      << run.err;
}

// The shipped examples, linked as one project with the shipped defaults, check clean as a
// whole: no unresolved jump, no duplicate or invalid context string.
TEST(ProjectRunTest, ShippedExamplesCheckCleanAsOneProject) {
  testing_support::TempDir out;
  const cli_test::RunResult run =
      cli_test::RunInProcess({"-q", "--ini", cli_test::ShippedIni(), "--project", "Examples", "-o",
                              out.Path(), (fs::path(SCRIVET_SOURCE_DIR) / "examples").string()});
  ASSERT_EQ(run.code, cli::kExitOk) << run.err;
  const cli_test::RunResult check = cli_test::RunInProcess({"--check", out.File("Examples.hpj")});
  EXPECT_EQ(check.code, cli::kExitOk) << check.err;
  EXPECT_NE(check.err.find(": 4 sound, 0 with errors; 0 errors, 0 warnings ("), std::string::npos)
      << check.err;
}

// Without linking the same documents do not check clean as one project: the check sees the
// project as a whole (a jump of one file reaches a topic of another, a context string defined
// in two files is reported once).
TEST(ProjectCheckTest, ChecksTheFilesAsOneHelpFile) {
  testing_support::TempDir dir;
  dir.Write("a.rtf",
            "{\\rtf1\\ansi #{\\footnote A}${\\footnote A}A\\par {\\uldb b}{\\v B} "
            "{\\uldb c}{\\v Nowhere}\\page}");
  dir.Write("b.rtf",
            "{\\rtf1\\ansi #{\\footnote B}B\\par {\\uldb a}{\\v a}\\page\r\n"
            "#{\\footnote a}again\\page}");
  dir.Write("P.hpj",
            "[OPTIONS]\r\nTITLE=P\r\n; a remark\r\n[FILES]\r\na.rtf\r\n\r\nb.rtf ; two\r\n"
            "[CONFIG]\r\nBrowseButtons()\r\n");
  const cli_test::RunResult check = cli_test::RunInProcess({"--check", dir.File("P.hpj")});
  EXPECT_EQ(check.code, cli::kExitFailed);
  std::istringstream lines(check.err);
  std::vector<std::string> findings;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": error: ") != std::string::npos ||
        line.find(": warning: ") != std::string::npos) {
      findings.push_back(line.substr(line.find(".rtf:") - 1));
    }
  }
  ASSERT_EQ(findings.size(), 2u) << check.err;
  EXPECT_EQ(findings[0], "a.rtf:1: error: jump to undefined context string \"Nowhere\"");
  EXPECT_TRUE(
      findings[1].starts_with("b.rtf:2: warning: context string \"a\" is already defined in "))
      << findings[1];
  EXPECT_TRUE(findings[1].ends_with("a.rtf at line 1 (the first definition is kept)"))
      << findings[1];
  EXPECT_NE(check.err.find("2 documents: 1 sound, 1 with errors; 1 error, 1 warning"),
            std::string::npos)
      << check.err;
}

// A sound document named beside a project with errors does not make the run a success.
TEST(ProjectCheckTest, AProjectWithErrorsFailsTheRunBesideASoundDocument) {
  testing_support::TempDir dir;
  dir.Write("a.rtf", "{\\rtf1\\ansi #{\\footnote A}A\\par {\\uldb c}{\\v Nowhere}\\page}");
  dir.Write("good.rtf", "{\\rtf1\\ansi #{\\footnote G}G\\page}");
  dir.Write("P.hpj", "[OPTIONS]\r\nTITLE=P\r\n[FILES]\r\na.rtf\r\n");
  for (const auto& order : {std::vector<std::string>{dir.File("P.hpj"), dir.File("good.rtf")},
                            std::vector<std::string>{dir.File("good.rtf"), dir.File("P.hpj")}}) {
    std::vector<std::string> args{"--check", "-q"};
    args.insert(args.end(), order.begin(), order.end());
    const cli_test::RunResult check = cli_test::RunInProcess(args);
    EXPECT_EQ(check.code, cli::kExitFailed) << order.front() << "\n" << check.err;
    EXPECT_NE(check.err.find("a.rtf:1: error: jump to undefined context string \"Nowhere\""),
              std::string::npos)
        << check.err;
  }
}

TEST(ProjectCheckTest, AProjectFileWithoutDocumentsIsAnError) {
  testing_support::TempDir dir;
  dir.Write("P.hpj", "[OPTIONS]\r\nTITLE=P\r\n");
  const cli_test::RunResult check = cli_test::RunInProcess({"--check", "-q", dir.File("P.hpj")});
  EXPECT_EQ(check.code, cli::kExitFailed);
  EXPECT_NE(check.err.find("P.hpj: error: the project file lists no document in [FILES]"),
            std::string::npos)
      << check.err;
}

}  // namespace

namespace {

// Two units that both declare TBase with property Size: the redeclared "** Size" of TChild goes
// to the TBase of its own unit, not to the first one in input order. Titles go into the
// contents file in Windows-1252.
TEST(ProjectRunTest, AncestorsAreLookedUpInTheSameUnitFirst) {
  testing_support::TempDir dir;
  const std::string base =
      "  TBase = class(TObject)\n  published\n"
      "    property Size: Integer read FSize write FSize;\n  end;\n";
  dir.Write("units/A.pas", "unit A;\ninterface\ntype\n" + base + "implementation\nend.\n");
  dir.Write("units/B.pas", "unit B;\ninterface\ntype\n" + base +
                               "  TChild = class(TBase)\n  published\n    property Size;\n  end;\n"
                               "  TGr\xc3\xbc\xc3\x9f"
                               "e = class(TObject)\n  end;\n"
                               "implementation\nend.\n");
  const cli_test::RunResult run =
      cli_test::RunInProcess({"-q", "--ini", cli_test::ShippedIni(), "--project", "P", "-o",
                              dir.File("out"), dir.File("units")});
  ASSERT_EQ(run.code, cli::kExitOk) << run.err;
  const std::string b = testing_support::ReadBytes(dir.File("out/B_gen.rtf"));
  EXPECT_NE(b.find("{\\uldb ** Size}{\\v TBase_Size_2}"), std::string::npos);
  EXPECT_NE(b.find("#{\\footnote TBase_Size_2}"), std::string::npos);
  const std::string cnt = testing_support::ReadBytes(dir.File("out/P.cnt"));
  EXPECT_NE(cnt.find("\r\n2 TGr\xfc\xdf"
                     "e class\r\n3 TGr\xfc\xdf"
                     "e class=TGr__e\r\n"),
            std::string::npos)
      << cnt;
}

// Several workers generate the units of a project largest first; the messages still come in
// input order and the files are those of one worker.
TEST(ProjectRunTest, SeveralWorkersWriteWhatOneWritesAndReportInInputOrder) {
  testing_support::TempDir dir;
  const std::string broken = "interface\nprocedure Broken(A: Integer;\nimplementation\nend.\n";
  std::string large = "interface\ntype\n";
  for (int c = 0; c < 40; ++c) {
    large += "  TC" + std::to_string(c) + " = class(TC" + std::to_string(c + 1) +
             ")\n  published\n    property Size: Integer read FSize;\n    property Size2;\n"
             "  end;\n";
  }
  large += "implementation\nend.\n";
  dir.Write("units/A.pas", "unit A;\n" + broken);
  dir.Write("units/B.pas", "unit B;\n" + large);
  dir.Write("units/C.pas", "unit C;\ninterface\nprocedure Call(B: TC0);\nimplementation\nend.\n");
  dir.Write("units/D.pas", "unit D;\n" + broken);
  std::vector<cli_test::RunResult> runs;
  for (const char* jobs : {"-j1", "-j4"}) {
    runs.push_back(cli_test::RunInProcess({jobs, "--ini", cli_test::ShippedIni(), "--project", "P",
                                           "-o", dir.File(jobs), dir.File("units")}));
    EXPECT_EQ(runs.back().code, cli::kExitFailed) << runs.back().err;
  }
  const std::string& err = runs[1].err;
  EXPECT_LT(err.find("A.pas"), err.find("D.pas")) << err;
  const auto without_times = [](std::string text) {
    return text.substr(0, text.find(" written, "));
  };
  EXPECT_EQ(without_times(runs[0].err), without_times(runs[1].err));
  const std::vector<std::string> names = cli_test::FolderNames(dir.File("-j1"));
  EXPECT_EQ(cli_test::FolderNames(dir.File("-j4")), names);
  for (const std::string& name : names) {
    EXPECT_EQ(testing_support::ReadBytes(dir.File("-j4/" + name)),
              testing_support::ReadBytes(dir.File("-j1/" + name)))
        << name;
  }
}

// The linked documents are written on several threads; when some cannot be written, the run
// names the first of them in input order, fails, and leaves no file of the project behind.
TEST(ProjectRunTest, ADocumentThatCannotBeWrittenFailsTheRunWithNothingLeft) {
  testing_support::TempDir dir;
  for (const char* name : {"A", "B", "C", "D"}) {
    dir.Write(std::string("units/") + name + ".pas",
              std::string("unit ") + name + ";\ninterface\nimplementation\nend.\n");
  }
  testing_support::FaultyFileSystem files;
  files.fail_where = [](const std::string& step, const std::string& path) {
    const bool late =
        path.find("C_gen") != std::string::npos || path.find("D_gen") != std::string::npos;
    return step == "write" && late ? testing_support::DiskFull() : 0;
  };
  cli_test::RunResult run;
  {
    platform::ScopedFileSystem scoped(files);
    run = cli_test::RunInProcess({"-q", "--ini", cli_test::ShippedIni(), "--project", "P", "-o",
                                  dir.File("out"), dir.File("units")});
  }
  EXPECT_EQ(run.code, cli::kExitFailed);
  EXPECT_NE(run.err.find("C_gen.rtf"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("D_gen.rtf"), std::string::npos) << run.err;
  EXPECT_EQ(cli_test::FolderNames(dir.File("out")), std::vector<std::string>{});
}

}  // namespace
