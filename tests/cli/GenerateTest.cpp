// scrivet-gen's main job, run in-process: what is written where, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CliRun.h"
#include "DocAssert.h"
#include "OneProcessor.h"
#include "TempDir.h"
#include "cli/HelpProject.h"
#include "cli/ScrivetGen.h"

using namespace scrivet;

namespace {

using cli_test::ExampleUnit;
using cli_test::FolderNames;
using cli_test::RunInProcess;
using cli_test::ShippedIni;
using cli_test::WithoutTime;
using testing_support::OnOneProcessor;
using testing_support::ReadBytes;
using testing_support::TempDir;

using Names = std::vector<std::string>;

// Replaces the line "key=..." that follows "[section]" in a settings file.
void SetIniValue(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& value) {
  // Changes one setting by editing the raw bytes, so the file keeps its other lines and its CR LF
  // line ends. A missing section or key fails the ASSERT, which leaves only this helper: the file
  // stays as it was and the calling test goes on.
  std::string text = ReadBytes(path);
  // The CR LF before the key ties the match to the start of a line, so a longer key that merely
  // ends in the same letters is not taken. An absent section gives npos as the start, and the
  // search from there finds nothing either.
  const size_t at = text.find("\r\n" + key + "=", text.find("[" + section + "]"));
  ASSERT_NE(at, std::string::npos);
  // The match begins at the line break before the key, so the search for the line's end has to
  // start two bytes later, or it would find that same break. On a last line without a break the
  // end is npos, and replace then runs to the end of the text.
  const size_t end = text.find("\r\n", at + 2);
  text.replace(at, end - at, "\r\n" + key + "=" + value);
  // The stream is a temporary: it is flushed and closed at the end of this statement, so a run
  // started next reads the whole file. Binary mode keeps CR LF from becoming CR CR LF on Windows.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Generate, OneUnitWritesExactlyTheGeneratedDocument) {
  TempDir dir;
  const auto r =
      RunInProcess({"--ini", ShippedIni(), "-o", dir.File("out"), ExampleUnit("Inventory.pas")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(WithoutTime(r.err), "1 unit: 1 written, 0 failed (T s)\n");
  // The exact list of names also shows that no temporary file stays behind in the output folder.
  EXPECT_EQ(FolderNames(dir.File("out")), Names{"Inventory_gen.rtf"});
  EXPECT_DOC_EQ(cli_test::GenerateWithSettings(ExampleUnit("Inventory.pas"), ShippedIni()),
                ReadBytes(dir.File("out/Inventory_gen.rtf")));
}

TEST(Generate, StdoutIsExactlyTheGeneratedDocumentAndWritesNoFile) {
  TempDir dir;
  // The unit is copied into a folder of its own, so that a document written beside the source
  // would show up in the last check.
  const std::string unit = dir.Write("src/Gauges.pas", ReadBytes(ExampleUnit("Gauges.pas")));
  const auto r = RunInProcess({"--ini", ShippedIni(), "--stdout", "-q", unit});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_DOC_EQ(cli_test::GenerateWithSettings(unit, ShippedIni()), r.out);
  EXPECT_EQ(FolderNames(dir.File("src")), Names{"Gauges.pas"});
}

// Sorted by path the inputs are a/deep/z.pp, a/open1.pas, b.pas, C.PAS and d/open2.pp. The
// upper-case extension counts, and notes.txt does not, although it holds a unit line. The two open
// units fail in different folders, so their messages have an order to check.
TEST(Generate, FolderMeansEveryPasAndPpFileBelowItInSortedOrder) {
  TempDir dir;
  dir.Write("src/b.pas", "unit Beta;\r\ninterface\r\nimplementation\r\n");
  dir.Write("src/C.PAS", "unit Gamma;\r\ninterface\r\nimplementation\r\n");
  dir.Write("src/a/deep/z.pp", "unit Zeta;\ninterface\nimplementation\n");
  dir.Write("src/a/notes.txt", "unit Notes;\n");
  dir.Write("src/a/open1.pas", "unit Open1;\ninterface\nprocedure P(A: Integer;\n");
  dir.Write("src/d/open2.pp", "unit Open2;\ninterface\nfunction F\n");
  const std::string src = dir.File("src");
  const std::string not_closed =
      ":3: error: The declaration that starts at line 3 is not closed before the end of the "
      "file.\n";
  // Each broken unit gives one message, in path order, and the summary adds up to the five units:
  // Beta, Gamma and Zeta written, Open1 and Open2 failed.
  const std::string expected_err = cli_test::Native(src + "/a/open1.pas") + not_closed +
                                   cli_test::Native(src + "/d/open2.pp") + not_closed +
                                   "5 units: 3 written, 2 failed (T s)\n";
  // Messages come in input order whichever worker finishes first, with the reading and
  // writing threads of one job and without them (one processor to run on).
  struct Run {
    std::vector<std::string> jobs;
    bool one_processor;
  };
  const Run runs[] = {{{"-j", "1"}, false},
                      {{"-j", "3"}, false},
                      {{"-j", "8"}, false},
                      {{"-j", "1", "--no-sync"}, false},
                      {{"-j", "1", "--no-sync"}, true},
                      {{"-j", "1"}, true}};
  int n = 0;
  for (const Run& run : runs) {
    // Builds the label from the argument list: the second entry must be the job count, and a third
    // one can only be --no-sync. A new row in the table has to keep this order.
    const std::string label = run.jobs[1] + (run.jobs.size() > 2 ? " --no-sync" : "") +
                              (run.one_processor ? " on one processor" : "");
    // Every run gets a fresh folder, so documents of an earlier run cannot satisfy the check of
    // the names.
    const std::string out = dir.File("out" + std::to_string(++n));
    std::vector<std::string> args = {"--ini", ShippedIni(), "-o", out, src};
    args.insert(args.end(), run.jobs.begin(), run.jobs.end());
    cli_test::RunResult r;
    if (run.one_processor) {
      // When the helper returns false the row is skipped, as there is no result to compare.
      if (!OnOneProcessor([&] { r = RunInProcess(args); })) continue;
    } else {
      r = RunInProcess(args);
    }
    EXPECT_EQ(r.code, cli::kExitFailed) << label;
    EXPECT_EQ(WithoutTime(r.err), expected_err) << label;
    // A unit that fails neither stops the others nor leaves a partial document under its own name.
    EXPECT_EQ(FolderNames(out), (Names{"Beta_gen.rtf", "Gamma_gen.rtf", "Zeta_gen.rtf"})) << label;
  }
}

TEST(Generate, DefaultOutputFolderIsTheOutputRuleAppliedToEachUnitsFolder) {
  TempDir dir;
  // The settings are changed for each case below, so the test works on a copy and the shipped file
  // stays untouched.
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  const std::string unit = dir.Write("src/u.pas", "unit U;\r\ninterface\r\nimplementation\r\n");
  struct Case {
    std::string setting;
    std::string folder;
  };
  // An empty setting and "." both mean the folder of the unit. A relative one is taken from that
  // folder, not from the current one, with a backslash separating folders on every platform:
  // "doc\\help" gives src/doc/help. An absolute folder is used as it stands.
  const Case cases[] = {
      {"", dir.File("src")},
      {".", dir.File("src")},
      {"help", dir.File("src/help")},
      {"doc\\help", dir.File("src/doc/help")},
      {dir.File("abs"), dir.File("abs")},
  };
  for (const Case& c : cases) {
    SetIniValue(ini, "Output", "directory", c.setting);
    const auto r = RunInProcess({"--ini", ini, "-q", unit});
    EXPECT_EQ(r.code, cli::kExitOk) << c.setting << r.err;
    EXPECT_EQ(ReadBytes(c.folder + "/U_gen.rtf"), cli_test::GenerateWithSettings(unit, ini))
        << c.setting;
    // The first two cases write to the same path. Without the removal, the document of the first
    // would let the second pass even if it wrote nothing there.
    std::filesystem::remove(c.folder + "/U_gen.rtf");
  }
}

TEST(Generate, HelpProjectBesideTheDocument) {
  TempDir dir;
  const std::string ini = cli_test::CopyDefaults(dir.File("defaults"));
  const auto r =
      RunInProcess({"--ini", ini, "--hpj", "-o", dir.File("out"), ExampleUnit("TextFilters.pp")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(FolderNames(dir.File("out")), (Names{"TextFilters_gen.hpj", "TextFilters_gen.rtf"}));
  // The folder handed to the project text is that of the settings file, with its closing slash,
  // and not the output folder. The document is named without a folder, since it lies beside the
  // project.
  EXPECT_DOC_EQ(cli::HelpProjectText("TextFilters", dir.File("defaults/"), "TextFilters_gen.rtf"),
                ReadBytes(dir.File("out/TextFilters_gen.hpj")));
}

TEST(Generate, OptionOverridesAreTheMenuTogglesInMemory) {
  TempDir dir;
  const std::string unit = ExampleUnit("Gauges.pas");
  // The values are given in lower and upper case on purpose: both have to act like the "No" that
  // is written into the settings for the expected document.
  const auto r = RunInProcess({"--ini", ShippedIni(), "--examples", "no", "--mark-abstract", "NO",
                               "--comments", "no", "-o", dir.File("out"), unit});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  const std::string document = ReadBytes(dir.File("out/Gauges_gen.rtf"));
  EXPECT_DOC_EQ(
      cli_test::GenerateWithSettings(
          unit, ShippedIni(), {{"Examples", "No"}, {"Mark_Abstract", "No"}, {"Comments", "No"}}),
      document);
  // The comparison above would also hold if both sides ignored the settings. These searches show
  // that the switched-off parts are really gone, and the two at the end show that the same marks
  // do appear with the settings as shipped.
  EXPECT_EQ(document.find("!alink("), std::string::npos);
  EXPECT_EQ(document.find("{\\{bmc Abstract.bmp\\}}"), std::string::npos);
  // The shipped settings have both on, and the file itself is never written.
  const std::string shipped = cli_test::GenerateWithSettings(unit, ShippedIni());
  EXPECT_NE(shipped.find("!alink("), std::string::npos);
  EXPECT_NE(shipped.find("{\\{bmc Abstract.bmp\\}}"), std::string::npos);
}

TEST(Generate, UnitNameNeverLeavesTheOutputFolder) {
  TempDir dir;
  dir.Write("src/evil.pas", "unit ../../x/Evil;\r\ninterface\r\nimplementation\r\n");
  dir.Write("src/drive.pas", "unit C:\\Win\\a*b?;\r\ninterface\r\nimplementation\r\n");
  const auto r =
      RunInProcess({"--ini", ShippedIni(), "-q", "-o", dir.File("a/b/out"), dir.File("src")});
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  // A unit name is a name of the language, dotted at most: neither line names a unit, so
  // nothing is written, in the output folder or elsewhere.
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"src"}));
  // The second run takes all four files. The leading dots keep "..Evil.Name" from being a name,
  // while "Fine.Name" is one and keeps its dot in the file name. Only now does the folder "a"
  // appear, as the output folder is made for a document to write.
  dir.Write("src/dotted.pas", "unit ..Evil.Name;\r\ninterface\r\nimplementation\r\n");
  dir.Write("src/named.pas", "unit Fine.Name;\r\ninterface\r\nimplementation\r\n");
  const auto named =
      RunInProcess({"--ini", ShippedIni(), "-q", "-o", dir.File("a/b/out"), dir.File("src")});
  EXPECT_EQ(named.code, cli::kExitOk) << named.err;
  EXPECT_EQ(FolderNames(dir.File("a/b/out")), (Names{"Fine.Name_gen.rtf"}));
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"a", "src"}));
}

TEST(Generate, TwoUnitsWithOneNameFailTheLaterOneAndRegenerationReplaces) {
  TempDir dir;
  const std::string first = dir.Write("src/a.pas", "unit Dup;\r\ninterface\r\nimplementation\r\n");
  // The names differ only in case, which still counts as one output file, also where the file
  // system would keep them apart. The extra function makes this unit's document differ from the
  // first one's, so an overwrite would be noticed.
  const std::string later = dir.Write(
      "src/b.pas", "unit DUP;\r\ninterface\r\nfunction F: Integer;\r\nimplementation\r\n");
  const std::string out = dir.File("out");
  // The second pass finds Dup_gen.rtf of the first already in place. That is no clash, because
  // only units of the same run compete for a name, and the file is simply replaced.
  for (int run = 0; run < 2; ++run) {
    const auto r = RunInProcess({"--ini", ShippedIni(), "-o", out, dir.File("src")});
    EXPECT_EQ(r.code, cli::kExitFailed);
    EXPECT_EQ(WithoutTime(r.err), cli_test::Native(later) + ": error: The output file \"" +
                                      cli_test::Native(out + "/DUP_gen.rtf") +
                                      "\" is also the output of \"" + cli_test::Native(first) +
                                      "\", an earlier unit of this run.\n"
                                      "2 units: 1 written, 1 failed (T s)\n");
    EXPECT_EQ(FolderNames(out), Names{"Dup_gen.rtf"});
    EXPECT_DOC_EQ(cli_test::GenerateWithSettings(first, ShippedIni()),
                  ReadBytes(out + "/Dup_gen.rtf"));
  }
}

}  // namespace

namespace {

TEST(Generate, ProgressLineOnATerminalOnlyForSeveralUnitsAndNotQuiet) {
  TempDir dir;
  dir.Write("src/a.pas", "unit A;\r\ninterface\r\nimplementation\r\n");
  dir.Write("src/b.pas", "unit B;\r\ninterface\r\nimplementation\r\n");
  struct Case {
    std::vector<std::string> extra;
    bool progress;
  };
  const Case cases[] = {
      {{dir.File("src")}, true},
      {{"-q", dir.File("src")}, false},
      {{dir.File("src/a.pas")}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--ini", ShippedIni(), "-o", dir.File("out")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::ostringstream out, err;
    // Called directly because RunInProcess has no way to pass the terminal flag, and a string
    // stream is no terminal by itself.
    EXPECT_EQ(cli::RunScrivetGen(args, out, err, /*err_is_terminal=*/true), cli::kExitOk);
    // The last state of the line is shown, then erased before the summary.
    const bool shown = err.str().find("\r\x1b[K[2/2] ") != std::string::npos;
    EXPECT_EQ(shown, c.progress) << testing::PrintToString(args);
    if (c.progress) {
      // The summary must follow the erasing sequence at once. Otherwise the rest of a longer
      // progress line would stay visible behind it.
      EXPECT_NE(err.str().find("\r\x1b[K2 units: 2 written"), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// A document of several megabytes is made and written in pieces: the file holds all of them,
// in order, as the generator makes the document in one piece.
TEST(Generate, ALargeDocumentIsWrittenWhole) {
  TempDir dir;
  std::string unit = "unit Large;\r\ninterface\r\ntype\r\n";
  for (int i = 0; i < 2400; ++i) {
    const std::string n = std::to_string(i);
    unit += "  TShape" + n + " = class(TObject)\r\n  public\r\n    procedure Draw" + n +
            "(Canvas: TCanvas);\r\n    property Width" + n +
            ": Integer read FWidth write FWidth;\r\n  end;\r\n";
  }
  unit += "implementation\r\n";
  const std::string path = dir.Write("Large.pas", unit);
  const auto r = RunInProcess({"--ini", ShippedIni(), "-q", "-o", dir.File("out"), path});
  ASSERT_EQ(r.code, cli::kExitOk) << r.err;
  const std::string document = ReadBytes(dir.File("out/Large_gen.rtf"));
  // Guards the test itself: should the document shrink below 9 MiB (9,437,184 bytes), it might no
  // longer be written in several pieces, and the comparison below would prove less.
  EXPECT_GT(document.size(), size_t{9} << 20);  // more than two chunks
  // A plain truth check, since EXPECT_EQ would print both documents, megabytes each, on a
  // mismatch.
  EXPECT_TRUE(document == cli_test::GenerateWithSettings(path, ShippedIni()));
}

}  // namespace
