// scrivet-gen --check on several documents: the same report whatever the number of workers,
// and documents checked as one help file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TempDir.h"
#include "cli/CheckCommand.h"
#include "cli/ScrivetGen.h"

using namespace scrivet;

namespace {

using cli_test::RunInProcess;
using testing_support::TempDir;

// A document that cannot be read counts as an error and is printed in the findings' form, so
// a tool that looks for ": error: " sees it.
TEST(Check, AnUnreadableDocumentIsAnError) {
  TempDir dir;
  dir.Write("a.rtf", "{\\rtf1 #{\\footnote A}\\page}");
  // The missing document comes first, so the run also has to go on to a.rtf after the failure.
  const auto r = RunInProcess({"--check", dir.File("missing.rtf"), dir.File("a.rtf")});
  EXPECT_EQ(r.code, cli::kExitFailed);
  EXPECT_NE(r.err.find(dir.File("missing.rtf") + ": error: "), std::string::npos) << r.err;
  // a.rtf defines A and jumps nowhere, so it is the sound one; the missing file supplies both the
  // failed document and the single error.
  EXPECT_NE(r.err.find("2 documents: 1 sound, 1 with errors; 1 error, 0 warnings"),
            std::string::npos)
      << r.err;
}

TEST(Check, ReportsInInputOrderWithAnyNumberOfWorkers) {
  TempDir dir;
  dir.Write("docs/a.rtf", "{\\rtf1 #{\\footnote A}{\\uldb x}{\\v Gone}\\page}");
  dir.Write("docs/b.rtf", "{\\rtf1 #{\\footnote B}\\page}");
  dir.Write("docs/c.rtf", "not rtf");
  // The topic is "D" and the jump goes to "d": the document counts as sound only because context
  // strings match without regard to case.
  dir.Write("docs/d.rtf", "{\\rtf1 #{\\footnote D}{\\ul x}{\\v d}\\page}");
  // The run with one worker is the reference that the parallel runs below are compared with.
  const auto one = RunInProcess({"--check", "-j1", dir.File("docs")});
  EXPECT_EQ(one.code, cli::kExitFailed);
  const size_t a = one.err.find("a.rtf:1: error: jump to undefined context string \"Gone\"");
  const size_t c = one.err.find("c.rtf:1: error: not an RTF document");
  const size_t d = one.err.find("d.rtf: 0 errors, 0 warnings, 1 topic");
  // These stop the test, because npos is the largest size_t and a missing message could otherwise
  // pass one of the order comparisons.
  ASSERT_NE(a, std::string::npos) << one.err;
  ASSERT_NE(c, std::string::npos) << one.err;
  ASSERT_NE(d, std::string::npos) << one.err;
  EXPECT_LT(a, c);
  EXPECT_LT(c, d);
  EXPECT_NE(one.err.find("4 documents: 2 sound, 2 with errors; 2 errors, 0 warnings"),
            std::string::npos)
      << one.err;
  // Two and three workers have to share the four documents; with eight there are more workers than
  // documents.
  for (const char* jobs : {"-j2", "-j3", "-j8"}) {
    const auto many = RunInProcess({"--check", jobs, dir.File("docs")});
    EXPECT_EQ(many.code, one.code);
    // Only the closing line's time may differ.
    EXPECT_EQ(many.err.substr(0, many.err.rfind('(')), one.err.substr(0, one.err.rfind('(')))
        << jobs;
  }
}

TEST(Check, ChecksDocumentsAsOneHelpFile) {
  TempDir dir;
  // The jump from the first document to B is answered only by the second, so its "0 errors" shows
  // that contexts are shared. The second defines "a" again, which clashes with A despite the case,
  // and jumps to C, which neither defines. The third input carries its own error text, which the
  // report must print after the path.
  std::vector<cli::InputFile> inputs = {
      {dir.Write("a.rtf", "{\\rtf1 #{\\footnote A}{\\uldb x}{\\v B}\\page}"), ""},
      {dir.Write("b.rtf", "{\\rtf1 #{\\footnote B}#{\\footnote a}{\\uldb x}{\\v C}\\page}"), ""},
      {dir.File("missing.rtf"), "cannot be read"},
  };
  cli::Options options;
  options.jobs = 2;
  std::ostringstream err;
  EXPECT_EQ(cli::kExitFailed, cli::CheckDocuments(inputs, true, options, err));
  const std::string report = err.str();
  // Write returned the paths stored in inputs, so the expected lines are built from exactly what
  // CheckDocuments was given.
  EXPECT_NE(report.find(inputs[0].path + ": 0 errors, 0 warnings, 1 topic"), std::string::npos)
      << report;
  EXPECT_NE(
      report.find(inputs[1].path + ":1: warning: context string \"a\" is already defined in " +
                  inputs[0].path + " at line 1"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find(inputs[1].path + ":1: error: jump to undefined context string \"C\""),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(inputs[2].path + ": error: cannot be read"), std::string::npos) << report;
}

}  // namespace
