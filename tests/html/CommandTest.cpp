// scrivet-gen --html SITE: the linked run written as a site, with or without the RTF project.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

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

// A site that cannot be finished takes away the files and folders it made, flushed or not:
// no page of a site that failed stands without the rest.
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
    EXPECT_EQ(FolderNames(site), std::vector<std::string>{});
  }
}

// A site is written into a hidden folder beside its own that takes the site's name in one step
// once whole; the pages of an earlier site that hold the same bytes are shared into it by a
// link instead of being written again.
TEST(HtmlCommandTest, ASiteTakesItsFolderWhole) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  const std::string site = dir.File("site");
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "into an earlier site" : "new site");
    if (earlier) fs::remove(site + "/topics/TGauge.html");
    FaultyFileSystem files;
    {
      scrivet::platform::ScopedFileSystem scoped(files);
      ASSERT_EQ(
          RunInProcess({"--ini", ini, "-q", "--no-sync", "--html", site, ExampleUnit("Gauges.pas")})
              .code,
          0);
    }
    size_t written = 0, linked = 0, renames = 0, exchanges = 0;
    std::vector<std::string> written_pages;
    for (const std::string& step : files.log) {
      const std::string slashed = scrivet::testing_support::Slashed(step);
      if (slashed.starts_with("write ")) {
        ++written;
        if (slashed.find("/topics/") != std::string::npos) {
          written_pages.push_back(slashed.substr(slashed.rfind('/') + 1));
        }
      }
      if (slashed.starts_with("link ")) ++linked;
      const std::string site_path = scrivet::testing_support::Slashed(dir.File("site"));
      if (slashed.starts_with("rename ") && slashed.ends_with("-> " + site_path)) ++renames;
      if (slashed.starts_with("exchange ") && slashed.ends_with("<-> " + site_path)) ++exchanges;
    }
    // An earlier site is exchanged with the new one where the system can (Linux), else renamed
    // aside before the new one takes its name; a new site takes its name.
#ifdef __linux__
    const bool exchanged = earlier;
#else
    const bool exchanged = false;
#endif
    EXPECT_EQ(exchanges, earlier ? 1u : 0u);
    EXPECT_EQ(renames, exchanged ? 0u : 1u);
    if (earlier) {
      EXPECT_EQ(written_pages, std::vector<std::string>{"TGauge.html"});
      EXPECT_EQ(written, 1u);
      EXPECT_GT(linked, 10u);
    } else {
      EXPECT_EQ(linked, 0u);
    }
    EXPECT_TRUE(Exists(site + "/topics/TGauge.html"));
  }
}

// What killed runs left in a site and beside it, staged files and hidden folders, goes with the
// next run; a user's files stay.
TEST(HtmlCommandTest, ARunRemovesWhatKilledRunsLeftInTheSite) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  dir.Write("site/.topics.4194305.7.scrivet.tmp/TGauge.html", "half a site");
  dir.Write("site/.index.html.4194305.8.scrivet.tmp", "half a page");
  dir.Write(".site.4194305.9.scrivet.tmp/index.html", "a staging folder of a killed run");
  dir.Write("site/.settings", "not ours");
  ASSERT_EQ(
      RunInProcess({"--ini", ini, "-q", "--html", dir.File("site"), ExampleUnit("Gauges.pas")})
          .code,
      0);
  const std::vector<std::string> names = FolderNames(dir.File("site"));
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name.starts_with('.'); }),
            1);
  EXPECT_TRUE(Exists(dir.File("site/.settings")));
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"defaults", "site"}));
}

// Where the file system cannot be flushed at once, each page of a new site is flushed, then
// the names in its hidden folders, all before the site's folder takes its name.
TEST(HtmlCommandTest, EachPageReachesTheDiskBeforeItsFolderTakesItsName) {
  TempDir dir;
  const std::string ini = CopyDefaults(dir.File("defaults"));
  const std::string site = dir.File("site");
  FaultyFileSystem files;
  files.fail_where = [](const std::string& step, const std::string&) {
    return step == "sync-fs" ? scrivet::testing_support::IoError() : 0;
  };
  {
    scrivet::platform::ScopedFileSystem scoped(files);
    ASSERT_EQ(RunInProcess({"--ini", ini, "-q", "--html", site, ExampleUnit("Gauges.pas")}).code,
              0);
  }
  std::set<std::string> flushed_pages;
  bool folder_flushed = false;
  bool renamed = false;
  for (const std::string& step : files.log) {
    const std::string slashed = scrivet::testing_support::Slashed(step);
    const bool hidden = slashed.find("/.site.") != std::string::npos;
    const bool topic = slashed.find("/topics/") != std::string::npos;
    if (hidden && topic && slashed.starts_with("sync ")) {
      EXPECT_FALSE(renamed) << slashed;
      flushed_pages.insert(slashed.substr(slashed.rfind('/') + 1));
    } else if (hidden && slashed.starts_with("sync-folder ") && slashed.ends_with("/topics")) {
      EXPECT_EQ(flushed_pages.size(), FolderNames(site + "/topics").size());
      folder_flushed = true;
    } else if (hidden && slashed.starts_with("rename ")) {
      EXPECT_TRUE(folder_flushed);
      renamed = true;
    }
  }
  EXPECT_TRUE(renamed);
  const std::vector<std::string> pages = FolderNames(site + "/topics");
  EXPECT_EQ(flushed_pages, std::set<std::string>(pages.begin(), pages.end()));
}

}  // namespace
