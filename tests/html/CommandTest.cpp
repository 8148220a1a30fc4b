// scrivet-gen --html SITE: the linked run written as a site, with or without the RTF project.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using scrivet::cli_test::CopyDefaults;
using scrivet::cli_test::ExampleUnit;
using scrivet::cli_test::FolderNames;
using scrivet::cli_test::RunInProcess;
using scrivet::testing_support::Exists;
using scrivet::testing_support::TempDir;

TEST(HtmlCommandTest, SiteAloneWritesNoDocument) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  fs::create_directories(dir.File("units"));
  fs::copy_file(ExampleUnit("Gauges.pas"), dir.File("units/Gauges.pas"));
  const auto run =
      RunInProcess({"--ini", ini, "-q", "--html", dir.File("site"), dir.File("units")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(FolderNames(dir.File("units")), std::vector<std::string>{"Gauges.pas"});
  EXPECT_TRUE(Exists(dir.File("site/help.hhp")));
  EXPECT_TRUE(Exists(dir.File("site/topics/TGauge.html")));
  // The contents document of the project is a page too.
  EXPECT_TRUE(Exists(dir.File("site/topics/help__Project.html")));
}

TEST(HtmlCommandTest, WithOutputTheRtfProjectIsWrittenToo) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  const auto run = RunInProcess({"--ini", ini, "--project", "gauges", "-o", dir.File("rtf"),
                                 "--html", dir.File("site"), ExampleUnit("Gauges.pas")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Exists(dir.File("rtf/gauges.hpj")));
  EXPECT_TRUE(Exists(dir.File("rtf/Gauges_gen.rtf")));
  EXPECT_TRUE(Exists(dir.File("site/gauges.hhp")));
  EXPECT_NE(run.err.find("project gauges: "), std::string::npos) << run.err;
}

TEST(HtmlCommandTest, ASiteThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  const std::string blocked = dir.Write("site", "a file where the folder should be");
  const auto run = RunInProcess({"--ini", ini, "-q", "--html", blocked, ExampleUnit("Gauges.pas")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find(blocked), std::string::npos) << run.err;
  EXPECT_FALSE(Exists(dir.File("site/help.hhp")));
}

}  // namespace
