// scrivet-gen --html SITE: the linked run written as a site, with or without the RTF project.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "CliRun.h"
#include "FaultyFileSystem.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using scrivet::cli_test::CopyDefaults;
using scrivet::cli_test::ExampleUnit;
using scrivet::cli_test::FolderNames;
using scrivet::cli_test::RunInProcess;
using scrivet::testing_support::Exists;
using scrivet::testing_support::FaultyFileSystem;
using scrivet::testing_support::ReadBytes;
using scrivet::testing_support::TempDir;

// The regular files below folder, as paths relative to it with "/".
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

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

// A run over a site that holds its pages already writes none of them again; a page that
// differs, even at the same size, is written again, and a missing one is written.
TEST(HtmlCommandTest, ARerunWritesOnlyThePagesThatDiffer) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  for (const char* sync : {"--no-sync", "-q"}) {
    SCOPED_TRACE(sync);
    const std::string site = dir.File(std::string("site") + sync);
    const std::vector<std::string> args = {
        "--ini", ini, "-q", sync, "--html", site, ExampleUnit("Gauges.pas")};
    ASSERT_EQ(RunInProcess(args).code, 0);
    const std::string kept = site + "/topics/TGauge.html";
    const std::string changed = site + "/index.html";
    const std::string missing = site + "/keywords.html";
    const std::string index_bytes = ReadBytes(changed);
    const std::string keywords_bytes = ReadBytes(missing);
    const auto long_ago = fs::last_write_time(kept) - std::chrono::hours(24);
    fs::last_write_time(kept, long_ago);
    std::string same_size = index_bytes;
    same_size[same_size.size() / 2] ^= 1;
    dir.Write(fs::relative(changed, dir.Path()).generic_string(), same_size);
    fs::remove(missing);

    const auto run = RunInProcess(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(fs::last_write_time(kept), long_ago);
    EXPECT_EQ(ReadBytes(changed), index_bytes);
    EXPECT_EQ(ReadBytes(missing), keywords_bytes);
  }
}

// A site that cannot be finished takes away the files it made, flushed or not: no page of a
// site that failed stands without the rest.
TEST(HtmlCommandTest, AFailedSiteLeavesNoFileItMade) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  for (const char* sync : {"--no-sync", "-q"}) {
    SCOPED_TRACE(sync);
    const std::string site = dir.File(std::string("site") + sync);
    FaultyFileSystem files;
    files.full_disk = [](const std::string& path) {
      return path.find("help.hhp") != std::string::npos;
    };
    scrivet::cli_test::RunResult run;
    {
      scrivet::platform::ScopedFileSystem scoped(files);
      run = RunInProcess({"--ini", ini, "-q", sync, "--html", site, ExampleUnit("Gauges.pas")});
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("help.hhp"), std::string::npos) << run.err;
    EXPECT_EQ(FilesBelow(site), std::vector<std::string>{});
  }
}

}  // namespace
