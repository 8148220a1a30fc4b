/*
 * Checks how a command line turns into options and what the user is told when it cannot. Accepted
 * command lines go straight to ParseOptions, and the resulting fields are compared. Rejected ones
 * go through RunInProcess instead, because the exit status and the text on standard error are part
 * of what is promised. The number of jobs is settled in a second step, by cli::Jobs, from the
 * parsed options and the processors at hand.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>

#include "CliRun.h"
#include "OneProcessor.h"
#include "cli/ScrivetGen.h"
#include "platform/Processors.h"

using namespace scrivet;

namespace {

using cli::Options;
using cli::ParseOptions;

TEST(Options, ValuesInEveryForm) {
  // A value may be the next argument, follow "=", or be attached to a short option, and yes or no
  // is read without regard to case. After "--" everything is an input: without it, "-odd.pas"
  // would be read as -o with the value "dd.pas".
  const Options o =
      ParseOptions({"--ini", "a.ini", "-o", "out", "--examples=NO", "--mark-abstract", "yes",
                    "--comments", "no", "-j4", "--hpj", "-q", "u.pas", "--", "-odd.pas"});
  EXPECT_EQ(o.ini, "a.ini");
  EXPECT_EQ(o.output, "out");
  EXPECT_EQ(o.examples, false);
  EXPECT_EQ(o.mark_abstract, true);
  EXPECT_EQ(o.comments, false);
  EXPECT_EQ(o.jobs, 4u);
  EXPECT_TRUE(o.hpj);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.inputs, (std::vector<std::string>{"u.pas", "-odd.pas"}));

  // --html links the run as a project, so --project needs no --output beside it.
  const Options h = ParseOptions({"--html", "site", "--project", "P", "u.pas"});
  EXPECT_EQ(h.html, "site");
  EXPECT_EQ(h.project, "P");
  EXPECT_FALSE(h.output);

  const Options p = ParseOptions({"--output=dir", "--jobs", "2", "-odir2", "x"});
  EXPECT_EQ(p.output, "dir2");  // the last one given wins
  EXPECT_EQ(p.jobs, 2u);
}

// Without -j a run takes one job per processor it may run on, so a program pinned to one
// processor (taskset, a container's cpuset) does not start a job per core of the machine.
TEST(Options, DefaultJobsAreTheProcessorsTheProgramMayRunOn) {
  EXPECT_EQ(cli::Jobs(ParseOptions({"u.pas"})), platform::ProcessorsToRunOn());
  EXPECT_EQ(cli::Jobs(ParseOptions({"-j3", "u.pas"})), 3u);
#ifdef __linux__
  // Starts at 0, which differs from the expected 1, so the check fails if the callback never ran.
  unsigned pinned = 0;
  testing_support::OnOneProcessor([&] { pinned = cli::Jobs(ParseOptions({"u.pas"})); });
  EXPECT_EQ(pinned, 1u);
#endif
}

TEST(Options, BadUsageIsExitStatusTwoWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The message repeats the option as it was typed, -j or --jobs. A number has to fill the whole
  // value, so "2x" is refused rather than read as 2. With --project and --stdout but no folder,
  // the conflict is reported and not the missing --output, so the order of the checks matters.
  // Device names are matched without regard to case and up to the first dot: "Con" and "nul.help"
  // are both refused.
  const Case cases[] = {
      {{}, "no unit, folder or document given"},
      {{"--bogus", "u.pas"}, "unknown option \"--bogus\""},
      {{"-x", "u.pas"}, "unknown option \"-x\""},
      {{"u.pas", "--ini"}, "--ini needs a value"},
      {{"--examples", "maybe", "u.pas"}, "--examples takes yes or no, not \"maybe\""},
      {{"-j", "0", "u.pas"}, "-j takes a number of jobs from 1 to 1024, not \"0\""},
      {{"--jobs=2x", "u.pas"}, "--jobs takes a number of jobs from 1 to 1024, not \"2x\""},
      {{"--stdout", "-o", "d", "u.pas"}, "--stdout cannot be used with --output"},
      {{"--stdout", "--hpj", "u.pas"}, "--stdout cannot be used with --hpj"},
      {{"--check", "--hpj", "u.rtf"}, "--check cannot be used with --stdout, --output or --hpj"},
      {{"--project", "P", "u.pas"}, "--project needs --output DIR"},
      {{"--project", "P", "--stdout", "u.pas"},
       "--project cannot be used with --stdout, --hpj or --check"},
      {{"--project", "P", "-o", "d", "--hpj", "u.pas"},
       "--project cannot be used with --stdout, --hpj or --check"},
      {{"--project=", "-o", "d", "u.pas"}, "--project needs a name"},
      {{"--project", "A\nCNT=x", "-o", "d", "u.pas"},
       "--project takes a name without control characters and quotes"},
      {{"--project", "Con", "-o", "d", "u.pas"},
       "--project takes no name that Windows keeps for a device (CON, NUL, COM1 ...)"},
      {{"--project", "nul.help", "--html", "s", "u.pas"},
       "--project takes no name that Windows keeps for a device (CON, NUL, COM1 ...)"},
      {{"--html", "site", "--stdout", "u.pas"},
       "--html cannot be used with --stdout, --hpj or --check"},
      {{"--html", "site", "--hpj", "u.pas"},
       "--html cannot be used with --stdout, --hpj or --check"},
      {{"--html", "site", "--check", "u.rtf"},
       "--html cannot be used with --stdout, --hpj or --check"},
      {{"--html=", "u.pas"}, "--html needs a folder"},
  };
  for (const Case& c : cases) {
    // The inputs named in the table are not created here: usage is judged before an input is
    // looked for.
    const cli_test::RunResult r = cli_test::RunInProcess(c.args);
    EXPECT_EQ(r.code, cli::kExitUsage) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, "scrivet-gen: " + c.message + "\nTry \"scrivet-gen --help\" for more.\n");
    EXPECT_EQ(r.out, "");
  }
}

// An empty command line is a usage error, so these two options have to be handled before the
// inputs are required.
TEST(Options, HelpAndVersionNeedNoInputs) {
  const cli_test::RunResult help = cli_test::RunInProcess({"--help"});
  EXPECT_EQ(help.code, cli::kExitOk);
  EXPECT_EQ(help.out, cli::UsageText());
  // Comparing with UsageText only shows that the same text is printed. This list makes sure that
  // the text still names these options.
  for (const char* option :
       {"--ini FILE", "-o, --output DIR", "--stdout", "--examples yes|no", "--mark-abstract yes|no",
        "--comments yes|no", "--hpj", "-j, --jobs N", "--check", "-q, --quiet", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const cli_test::RunResult version = cli_test::RunInProcess({"--version"});
  EXPECT_EQ(version.code, cli::kExitOk);
  EXPECT_TRUE(version.out.starts_with("scrivet-gen ")) << version.out;
}

}  // namespace
