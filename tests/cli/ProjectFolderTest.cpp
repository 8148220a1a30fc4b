// A help project owns the files it wrote in its folder and nothing else: a later run removes
// what the project no longer writes, keeps a user's files and folders, and a file that is no
// unit, or a second unit of a name, is no part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "CliRun.h"
#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "cli/ReplacedFolder.h"
#include "cli/ScrivetGen.h"
#include "platform/FileSystem.h"

using namespace scrivet;

namespace {

using cli_test::FolderNames;
using cli_test::Native;
using cli_test::RunInProcess;
using cli_test::ShippedIni;
using cli_test::UnitText;
using cli_test::WithoutTime;
using testing_support::ReadBytes;
using testing_support::TempDir;
using Names = std::vector<std::string>;

const Names kBitmaps = {"Abstract.bmp", "Protected.bmp", "Published.bmp", "ReadOnly.bmp"};

Names ProjectFiles(Names documents) {
  documents.insert(documents.end(), kBitmaps.begin(), kBitmaps.end());
  for (const char* own : {"P.cnt", "P.hpj", "P.manifest", "P.rtf"}) documents.push_back(own);
  std::sort(documents.begin(), documents.end());
  return documents;
}

TEST(ProjectFolder, ALaterRunRemovesWhatTheProjectNoLongerWritesAndNothingElse) {
  struct Case {
    const char* name;
    bool user_folder;      // a folder of the user's in the project's folder
    const char* manifest;  // written over the project's manifest before the second run
  };
  const Case cases[] = {
      {"files of the user's beside the project", false, nullptr},
      {"a folder of the user's, which no link can carry", true, nullptr},
      {"an edited manifest naming files the project cannot have written", false,
       "; scrivet-gen: the files of this help project\r\nB_gen.rtf\r\nnotes.txt\r\n"
       "../outside.rtf\r\nsub/x.rtf\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("src/a.pas", UnitText("A"));
    const std::string b = dir.Write("src/b.pas", UnitText("B"));
    const std::string out = dir.File("out");
    const std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "--project",
                                           "P",     "-o",         out,  dir.File("src")};
    ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
    ASSERT_EQ(FolderNames(out), ProjectFiles({"A_gen.rtf", "B_gen.rtf"}));
    dir.Write("out/notes.txt", "the user's");
    dir.Write("out/Mine.rtf", "the user's own document");
    dir.Write("outside.rtf", "beside the project's folder");
    if (c.user_folder) dir.Write("out/sub/x.rtf", "the user's");
    if (c.manifest != nullptr) dir.Write("out/P.manifest", c.manifest);
    std::filesystem::remove(b);

    const auto r = RunInProcess(args);
    EXPECT_EQ(r.code, cli::kExitOk) << r.err;
    Names expected = ProjectFiles({"A_gen.rtf", "Mine.rtf", "notes.txt"});
    if (c.user_folder) expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(out), expected);
    EXPECT_EQ(ReadBytes(out + "/notes.txt"), "the user's");
    EXPECT_EQ(ReadBytes(out + "/Mine.rtf"), "the user's own document");
    EXPECT_EQ(ReadBytes(dir.File("outside.rtf")), "beside the project's folder");
    if (c.user_folder) {
      EXPECT_EQ(ReadBytes(out + "/sub/x.rtf"), "the user's");
    }
    EXPECT_EQ(FolderNames(dir.Path()), (Names{"out", "outside.rtf", "src"}));
  }
}

#ifndef _WIN32
// A project folder named through a link stays a link: the folder it names is replaced, and
// keeps its permission bits.
TEST(ProjectFolder, ALinkToTheFolderStaysALinkAndTheFolderKeepsItsMode) {
  namespace fs = std::filesystem;
  TempDir dir;
  dir.Write("src/a.pas", UnitText("A"));
  dir.Write("real/notes.txt", "the user's");
  const fs::perms mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  fs::permissions(dir.File("real"), mode);
  fs::create_symlink(dir.File("real"), dir.File("out"));
  for (int run = 0; run < 2; ++run) {
    const auto r = RunInProcess(
        {"--ini", ShippedIni(), "-q", "--project", "P", "-o", dir.File("out"), dir.File("src")});
    EXPECT_EQ(r.code, cli::kExitOk) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.File("out")));
    Names expected = ProjectFiles({"A_gen.rtf", "notes.txt"});
    EXPECT_EQ(FolderNames(dir.File("real")), expected);
    EXPECT_EQ(fs::status(dir.File("real")).permissions() & fs::perms::all, mode);
    EXPECT_EQ(FolderNames(dir.Path()), (Names{"out", "real", "src"}));
  }
}
#endif

// A site whose folder holds a folder of the user's, which no link can carry, takes its new
// files and folders one by one; the user's folder stays, and the old pages go.
TEST(ProjectFolder, ASiteBesideAUsersFolderIsReplacedEntryByEntry) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("A"));
  const std::string site = dir.File("site");
  const std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "--project",
                                         "P",     "--html",     site, dir.File("src")};
  ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
  dir.Write("site/extra/mine.txt", "the user's");
  std::filesystem::remove(dir.File("src/a.pas"));
  dir.Write("src/b.pas", UnitText("B"));
  const auto r = RunInProcess(args);
  EXPECT_EQ(r.code, cli::kExitOk) << r.err;
  EXPECT_EQ(ReadBytes(site + "/extra/mine.txt"), "the user's");
  bool old_pages = false, new_pages = false;
  for (const std::string& page : FolderNames(site + "/topics")) {
    old_pages = old_pages || page.starts_with("A");
    new_pages = new_pages || page.starts_with("B");
  }
  EXPECT_FALSE(old_pages);
  EXPECT_TRUE(new_pages);
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"site", "src"}));
  for (const std::string& name : FolderNames(site)) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// A run over a site whose pages are all the same still removes what the site's own folders hold
// besides them (the pages of a unit taken out) and the pages at its top that the old site wrote
// and the new one does not, and keeps what the user put beside them.
TEST(ProjectFolder, AnUnchangedSiteLosesThePagesItNoLongerWrites) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("A"));
  const std::string site = dir.File("site");
  const std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "--project",
                                         "P",     "--html",     site, dir.File("src")};
  ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
  const Names contents = FolderNames(site + "/contents");
  const Names topics = FolderNames(site + "/topics");
  dir.Write("site/contents/Gone.html", "of a unit taken out");
  dir.Write("site/topics/Gone.html", "of a unit taken out");
  dir.Write("site/P.chm", "the user's compiled help");
  dir.Write("site/notes.html", "the user's page");
  // A page at the top that the old site wrote: its HTML Help project lists it.
  const std::string hhp = ReadBytes(site + "/P.hhp");
  dir.Write("site/P.hhp", hhp + "keywords-z.html\r\n");
  dir.Write("site/keywords-z.html", "of a letter no keyword starts with now");
  const Names top = FolderNames(site);
  ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
  EXPECT_EQ(FolderNames(site + "/contents"), contents);
  EXPECT_EQ(FolderNames(site + "/topics"), topics);
  EXPECT_EQ(ReadBytes(site + "/P.chm"), "the user's compiled help");
  EXPECT_EQ(ReadBytes(site + "/notes.html"), "the user's page");
  EXPECT_EQ(ReadBytes(site + "/P.hhp"), hhp);
  Names expected_top = top;
  std::erase(expected_top, "keywords-z.html");
  EXPECT_EQ(FolderNames(site), expected_top);
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"site", "src"}));
}

// Where the system cannot exchange two names the old folder is renamed aside and the new one
// into its place; an old folder that a killed run left aside, with nothing in its place, is put
// back by the next run, and one beside a folder in place goes.
TEST(ProjectFolder, WithoutAnExchangeTheOldFolderGoesAsideAndComesBackAfterAKill) {
  TempDir dir;
  dir.Write("src/a.pas", UnitText("A"));
  const std::string out = dir.File("out");
  const std::vector<std::string> args = {"--ini", ShippedIni(), "-q", "--project",
                                         "P",     "-o",         out,  dir.File("src")};
  ASSERT_EQ(RunInProcess(args).code, cli::kExitOk);
  dir.Write("out/notes.txt", "the user's");
  dir.Write("src/b.pas", UnitText("B"));
  {
    testing_support::FaultyFileSystem files;
#ifndef _WIN32
    // Windows has no such step anyway.
    files.fail_where = [](const std::string& step, const std::string&) {
      return step == "exchange" ? ENOSYS : 0;
    };
#endif
    platform::ScopedFileSystem scoped(files);
    const auto r = RunInProcess(args);
    EXPECT_EQ(r.code, cli::kExitOk) << r.err;
    size_t renames = 0;
    for (const std::string& step : files.log) renames += step.starts_with("rename ") ? 1 : 0;
    EXPECT_EQ(renames, 2u);
  }
  EXPECT_EQ(FolderNames(out), ProjectFiles({"A_gen.rtf", "B_gen.rtf", "notes.txt"}));
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"out", "src"}));

  // What a run killed between the two renames leaves: the old folder aside, the new one
  // (complete or not) in its staging folder, nothing in the place of out.
  std::filesystem::rename(out, dir.File(".out.old.4194305.1.scrivet.tmp"));
  dir.Write(".out.4194305.0.scrivet.tmp/A_gen.rtf", "the new one, maybe incomplete");
  cli::RecoverReplaced(out);
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"out", "src"}));
  EXPECT_EQ(ReadBytes(out + "/notes.txt"), "the user's");
  // Beside a folder in place, a folder left aside is only what a run left.
  dir.Write(".out.old.4194305.2.scrivet.tmp/A_gen.rtf", "older");
  cli::RecoverReplaced(out);
  EXPECT_EQ(FolderNames(dir.Path()), (Names{"out", "src"}));
  EXPECT_EQ(FolderNames(out), ProjectFiles({"A_gen.rtf", "B_gen.rtf", "notes.txt"}));
}

// A file without a unit line is skipped with the folder's note also when named; of two units
// with one name the first in sorted path order is taken, and the message names both files.
TEST(ProjectFolder, FilesThatAreNoUnitAndSecondUnitsOfANameAreLeftOut) {
  TempDir dir;
  const std::string fpmake = dir.Write("src/fpmake.pp", "program fpmake;\r\nbegin\r\nend.\r\n");
  const std::string first = dir.Write("src/gtk/Widgets.pas", UnitText("Widgets"));
  const std::string second = dir.Write("src/qt/Widgets.pas", UnitText("WIDGETS"));
  dir.Write("src/z.pas", UnitText("Zed"));
  const std::string out = dir.File("out");
  const auto r =
      RunInProcess({"--ini", ShippedIni(), "--project", "P", "-o", out, dir.File("src"), fpmake});
  EXPECT_EQ(r.code, cli::kExitFailed);
  const std::string err = WithoutTime(r.err);
  EXPECT_NE(err.find(Native(fpmake) +
                     ": note: no \"unit\" line (a program or an include file); skipped.\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(Native(second) + ": error: The unit \"WIDGETS\" is also the unit of \"" +
                     Native(first) + "\", which the project takes; this file is left out.\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("4 units: 2 written, 1 failed, 1 skipped"), std::string::npos) << err;
  EXPECT_EQ(FolderNames(out), ProjectFiles({"Widgets_gen.rtf", "Zed_gen.rtf"}));
  EXPECT_EQ(ReadBytes(out + "/P.hpj").find(" _gen.rtf"), std::string::npos);
}

// A file of a project or a site that cannot be written (a full disk) is one error naming it;
// none of the project's units counts as written, and nothing of the new folders is left, the
// folders made above them included.
TEST(ProjectFolder, AFailedWriteIsOneErrorNamingTheFileAndATrueSummary) {
  struct Case {
    const char* full;  // the file the disk has no room for
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"B_gen.rtf", {"--project", "P", "-o", "new/a/out"}},
      {"P.hpj", {"--project", "P", "-o", "new/a/out"}},
      {"index.html", {"--project", "P", "--html", "new/a/site"}},
      {"P.hhp", {"--project", "P", "-o", "new/a/out", "--html", "new/a/site"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    TempDir dir;
    dir.Write("src/a.pas", UnitText("A"));
    dir.Write("src/b.pas", UnitText("B"));
    testing_support::FaultyFileSystem files;
    files.full_disk = [&](const std::string& path) { return path.ends_with(c.full); };
    std::vector<std::string> args = {"--ini", ShippedIni()};
    std::string folder;
    for (const std::string& option : c.options) {
      args.push_back(option.starts_with("new/") ? dir.File(option) : option);
      if (option.starts_with("new/")) folder = dir.File(option);
    }
    args.push_back(dir.File("src"));
    cli_test::RunResult r;
    {
      platform::ScopedFileSystem scoped(files);
      r = RunInProcess(args);
    }
    EXPECT_EQ(r.code, cli::kExitFailed);
    // The site is written first: with both, the site's file fails and no project is written.
    const std::string file = Native(folder + "/" + c.full);
    EXPECT_TRUE(
        WithoutTime(r.err).starts_with(file + ": error: Cannot write file \"" + file + "\". " +
                                       platform::SystemErrorText(testing_support::DiskFull()) +
                                       "\n2 units: 0 written, 2 failed (T s)\nproject P: "))
        << r.err;
    EXPECT_EQ(FolderNames(dir.Path()), Names{"src"});
  }
}

}  // namespace
