// Files written whole or not at all: the replacing commit, its flushes in order, the messages
// that name the file asked for, a crash at every step, and the clean-up of temporary files.

#include "platform/StagedFile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "platform/Errors.h"
#include "platform/TemporaryFiles.h"

using namespace scrivet;

namespace {

using testing_support::Exists;
using testing_support::FaultyFileSystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Directory iteration has no fixed order, so the names are sorted before tests compare them with a
// complete list. Hidden names are included, which makes a forgotten temporary file show up as a
// difference.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The order is what makes the commit durable: flushing the data before the rename keeps the
// target's name from pointing at unwritten contents after a power failure, and flushing the folder
// afterwards makes the rename itself last.
TEST(StagedFile, CommitFlushesTheFileThenRenamesThenFlushesTheFolder) {
  TempDir dir;
  const std::string target = dir.Write("out/doc.rtf", "old");
  FaultyFileSystem files;
  platform::ScopedFileSystem scoped(files);
  platform::StagedFile staged(target);
  staged.Write("new");
  // Taken before Commit, while the file still bears this name; the expected log below is built
  // from it.
  const std::string temp = staged.TempPath();
  staged.Commit(true);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(Names(dir.File("out")), std::vector<std::string>{"doc.rtf"});
  const std::string folder = platform::paths::SplitPath(target).folder;
  // The permissions are copied to the temporary file ahead of the rename, so the target never
  // appears under its name with the wrong mode.
  const std::vector<std::string> expected = {
      "write " + temp, "sync " + temp, "permissions " + target + " -> " + temp,
      "rename " + temp + " -> " + target, "sync-folder " + folder};
  EXPECT_EQ(files.log, expected);

  // Without sync nothing is flushed.
  files.log.clear();
  platform::WriteFileAtomically(target, "newer", false);
  EXPECT_EQ(ReadBytes(target), "newer");
  // The prefix matches both "sync" and "sync-folder" entries.
  for (const std::string& step : files.log) EXPECT_FALSE(step.starts_with("sync")) << step;
}

TEST(StagedFile, FailuresNameTheFileAskedForAndLeaveNothingBehind) {
  TempDir dir;
  dir.Write("out/keep", "");
  std::filesystem::create_directory(dir.File("out/folder.rtf"));
  const std::string too_long = dir.File("out/" + std::string(300, 'x') + ".rtf");
  struct Case {
    std::string target;
    std::string start;  // of the message
  };
  // The first target is an existing folder, which a file cannot replace. The second has a name of
  // 304 characters, more than the 255 that common file systems accept.
  const Case cases[] = {
      {dir.File("out/folder.rtf"), "Cannot replace file \"" + dir.File("out/folder.rtf") + "\". "},
      {too_long, "Cannot create file \"" + too_long + "\". "},
  };
  for (const Case& c : cases) {
    try {
      platform::WriteFileAtomically(c.target, "text");
      ADD_FAILURE() << "no error for " << c.target;
    } catch (const platform::InOutError& e) {
      EXPECT_TRUE(e.Message().starts_with(c.start)) << e.Message();
      EXPECT_GT(e.Message().size(), c.start.size()) << "the system's reason follows";
    }
    // The earlier contents of the folder must survive as well, so the complete listing is compared
    // instead of looking for one temporary name.
    EXPECT_EQ(Names(dir.File("out")), (std::vector<std::string>{"folder.rtf", "keep"}));
  }

  FaultyFileSystem files;
  // The fake reports a full disk for whatever path it is asked about. It is installed after the
  // cases above, which need the real system's errors.
  files.full_disk = [](const std::string&) { return true; };
  platform::ScopedFileSystem scoped(files);
  const std::string target = dir.File("out/doc.rtf");
  try {
    platform::WriteFileAtomically(target, std::string(100, 'x'));
    ADD_FAILURE() << "no error";
  } catch (const platform::InOutError& e) {
    // The write fails on the temporary file, yet the message must carry the target's name, the one
    // the caller knows.
    EXPECT_EQ(e.Message(), "Cannot write file \"" + target + "\". " +
                               platform::SystemErrorText(testing_support::DiskFull()));
  }
  EXPECT_EQ(Names(dir.File("out")), (std::vector<std::string>{"folder.rtf", "keep"}));
}

TEST(StagedFile, CrashAtAnyStepLeavesTheOldOrTheNewFile) {
  // The number of steps is not written down here: the crash moves one step further each round
  // until a commit gets through without one, and that round ends the loop. A step added to the
  // commit is thus covered without a change to the test.
  for (size_t step = 1;; ++step) {
    SCOPED_TRACE("crash at step " + std::to_string(step));
    // Each round gets a fresh folder, since a crash may leave a temporary file behind.
    TempDir dir;
    const std::string target = dir.Write("doc.rtf", "old");
    FaultyFileSystem files;
    files.crash_at = step;
    bool crashed = false;
    {
      platform::ScopedFileSystem scoped(files);
      try {
        platform::WriteFileAtomically(target, "new");
      } catch (const testing_support::Crash&) {
        crashed = true;
      }
    }
    const std::string text = ReadBytes(target);
    EXPECT_TRUE(text == "old" || text == "new") << text;
    if (!crashed) break;
    // Stops the test if crashes never cease, which would otherwise loop for ever.
    ASSERT_LT(step, 50u);
  }
}

#ifndef _WIN32
TEST(StagedFile, ReplacedFileKeepsItsPermissionsAndLinksAreFollowed) {
  TempDir dir;
  const std::string target = dir.Write("doc.rtf", "old");
  // A mode that a newly created file would not get under the usual umask of 022, which gives 0644,
  // so finding it later shows that it was carried over.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  platform::WriteFileAtomically(platform::FollowLinks(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask removes the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const std::string link = dir.File("link.rtf");
  // The link's text is relative and counts from the folder of the link, not from the working
  // directory, so FollowLinks has to add that folder.
  ASSERT_EQ(::symlink("doc.rtf", link.c_str()), 0);
  EXPECT_EQ(platform::FollowLinks(link), dir.File("doc.rtf"));
  platform::WriteFileAtomically(platform::FollowLinks(link), "through the link");
  // A rename onto the link's own path would have replaced the link with a plain file; resolving it
  // first keeps it.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "through the link");
}
#endif

TEST(TemporaryFiles, StaleFilesOfEndedProcessesGoOthersStay) {
  TempDir dir;
  // This name carries the id of the running test process, so its file counts as in use and must
  // stay.
  const std::string own = platform::temporary_files::PathFor(dir.File("a_gen.rtf"));
  dir.Write(platform::paths::ExtractFileName(own), "mine");
  // 4194305 is above the largest process id Linux hands out, and odd, which no Windows id is.
  dir.Write(".b_gen.rtf.4194305.3.scrivet.tmp", "of an ended run");
  // A folder of this naming goes together with its contents.
  dir.Write(".s.4194305.4.scrivet.tmp/page.html", "a staging folder of an ended run");
  dir.Write(".c_gen.rtf.4194305.x.scrivet.tmp", "not of this naming");
  dir.Write("d.4194305.3.scrivet.tmp", "not hidden");
  // A user's own file of the shape of a temporary file, without the program's mark.
  dir.Write(".notes.4194305.3.tmp", "a user's");
  platform::temporary_files::RemoveStale(dir.Path());
  const std::vector<std::string> expected = {
      ".c_gen.rtf.4194305.x.scrivet.tmp", ".notes.4194305.3.tmp",
      platform::paths::ExtractFileName(own), "d.4194305.3.scrivet.tmp"};
  // Both lists are sorted because the place of the own file's name depends on the process id in
  // it.
  std::vector<std::string> names = Names(dir.Path());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
}

TEST(TemporaryFiles, NamesAreHiddenUniqueAndFitTheFileSystem) {
  // The same target asked for twice must give two names, or two writers in one process would share
  // a temporary file.
  const std::string a = platform::temporary_files::PathFor("/out/Unit_gen.rtf");
  const std::string b = platform::temporary_files::PathFor("/out/Unit_gen.rtf");
  EXPECT_NE(a, b);
  EXPECT_TRUE(platform::paths::ExtractFileName(a).starts_with(".Unit_gen.rtf."));
  EXPECT_TRUE(a.ends_with(".tmp"));
  // The name already fills the limit of 255, so it has to be shortened to make room for the
  // leading dot and the suffix.
  const std::string long_name = platform::temporary_files::PathFor(std::string(255, 'u'));
  EXPECT_EQ(long_name.size(), 255u);
}

}  // namespace
