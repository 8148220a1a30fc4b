/*
 * Checks the line reader on text in memory and the file system layer on real files in temporary
 * folders. Reader cases drain the text through ReadLine and compare the complete list of lines.
 * Calls that return a std::error_code are tested as booleans, where false is success and true
 * means the system refused, so EXPECT_FALSE around such a call asserts that it worked. Opening and
 * reading report failure by throwing instead. Each file system test has a TempDir of its own, so
 * the tests share no files.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TempDir.h"
#include "ThrowAssert.h"
#include "platform/Errors.h"

using namespace scrivet;

namespace {

// ReadLine returns false only at the end of the text. An empty line still returns true and is kept
// as an empty string, so blank lines can be told from the end.
std::vector<std::string> ReadAllLines(std::string content) {
  platform::StringLineReader reader(std::move(content));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, SettingsFileLineRules) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // CR, LF and CR LF each end a line, and an ending at the very end adds no empty line after it.
  // The byte 1A ends the text wherever it stands: what precedes it on the line still counts, but
  // with nothing before it no line results. A byte order mark is dropped only at the start; after
  // the x it is ordinary content.
  const Case cases[] = {
      {"", {}},
      {"a=1", {"a=1"}},
      {"a=1\r\nb=2\r\n", {"a=1", "b=2"}},
      {"a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {"a\r\n\x1A"
       "b=2\r\n",
       {"a"}},
      {"a\x1A"
       "b",
       {"a"}},
      {"\x1A", {}},
      {"\xEF\xBB\xBF[s]\r\nk=v", {"[s]", "k=v"}},
      {"x\xEF\xBB\xBF", {"x\xEF\xBB\xBF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAllLines(c.content), c.lines) << testing::PrintToString(c.content);
  }
}

TEST(LineReader, LongLinesCrossBufferBoundaries) {
  // More than three pieces of 65536 bytes (196608), so one line has to be put together from
  // several buffers.
  const std::string long_line(200000, 'x');
  EXPECT_EQ(ReadAllLines(long_line + "\r\n" + long_line),
            (std::vector<std::string>{long_line, long_line}));
  // A CR at the very end of one buffer still pairs with the LF that starts the next.
  const std::string edge = std::string(65535, 'y') + "\r\nz";
  // The 65535 letters and the CR make exactly 65536 bytes. If the LF after them counted as an
  // ending of its own, an empty line would appear between the two.
  EXPECT_EQ(ReadAllLines(edge), (std::vector<std::string>{std::string(65535, 'y'), "z"}));
}

TEST(LineReader, ReportsByteOrderMark) {
  platform::StringLineReader with("\xEF\xBB\xBFk=v");
  platform::StringLineReader without("k=v");
  std::string line;
  // Both readers read a line before they are asked about the mark; what HadByteOrderMark answers
  // earlier is not settled here.
  with.ReadLine(line);
  without.ReadLine(line);
  EXPECT_TRUE(with.HadByteOrderMark());
  EXPECT_FALSE(without.HadByteOrderMark());
}

TEST(OsFileSystem, WritesExactlyAndClearsReadOnly) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  const std::string path = dir.File("out.txt");
  auto writer = files.OpenWrite(path);
  writer->Write("a\r\nb");
  // Close comes before the reading back, as bytes may still be buffered in the writer until then.
  writer->Close();
  EXPECT_EQ(testing_support::ReadBytes(path), "a\r\nb");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(files.IsReadOnly(path));
  // A default-constructed error_code has the value 0, which stands for success.
  const std::error_code ok;
  EXPECT_EQ(files.ClearReadOnly(path), ok);
  EXPECT_FALSE(files.IsReadOnly(path));
  EXPECT_EQ(files.RenameFile(path, dir.File("moved.txt")), ok);
  EXPECT_FALSE(files.FileExists(path));
  EXPECT_EQ(files.DeleteFile(dir.File("moved.txt")), ok);
  EXPECT_FALSE(files.FileExists(dir.Path())) << "a folder is no file";
}

// Files of every size around the reading's piece of 64 KiB are read whole, every byte as it
// is; a missing file and a folder throw.
TEST(OsFileSystem, ReadsWholeFiles) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  for (size_t size :
       {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
    std::string content(size, 'x');
    // The pattern repeats after 251 bytes, which does not divide 65536, so a piece that is lost,
    // doubled or swapped shifts it and shows. Its values run from 0 to 250 and include NUL, LF, CR
    // and 1A, which a reading in text mode might alter.
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 31 % 251);
    const std::string path = dir.Write("f" + std::to_string(size), content);
    EXPECT_EQ(content, files.ReadFile(path)) << size;
  }
  EXPECT_THROW(files.ReadFile(dir.File("missing")), platform::FileOpenError);
  EXPECT_THROW(files.ReadFile(dir.Path()), platform::FileOpenError);
}

TEST(OsFileSystem, FailuresCarryTheSystemsReason) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  const std::string file = dir.Write("file", "x");
  dir.Write("folder/keep", "");
  // A folder is no file to delete, a missing file no file to rename, and a file in the way
  // no folder to create.
  EXPECT_TRUE(files.DeleteFile(dir.File("folder")));
  // The folder was given content so that a deletion that went too far would be noticed.
  EXPECT_TRUE(testing_support::Exists(dir.File("folder/keep")));
  EXPECT_TRUE(files.RenameFile(dir.File("missing"), dir.File("other")));
  const std::error_code in_the_way = files.CreateFolders(dir.File("file/sub"));
  EXPECT_TRUE(in_the_way);
  EXPECT_FALSE(platform::SystemErrorText(in_the_way).empty());
  // Here the file itself has the name of the wanted folder; above it stood in the place of a
  // parent.
  EXPECT_TRUE(files.CreateFolders(file));
  // Success: the missing parents a and a/b are created along with c.
  EXPECT_FALSE(files.CreateFolders(dir.File("a/b/c")));
  EXPECT_TRUE(files.LinkOrCopyFile(dir.File("missing"), dir.File("copy")));
}

TEST(OsFileSystem, LinkOrCopyKeepsTheSourceAndSyncsSucceed) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  const std::string file = dir.Write("doc.txt", "old");
  EXPECT_FALSE(files.LinkOrCopyFile(file, dir.File("doc.bak")));
  EXPECT_EQ(testing_support::ReadBytes(file), "old");
  EXPECT_EQ(testing_support::ReadBytes(dir.File("doc.bak")), "old");
  // An existing target is refused: a backup never replaces a file by accident.
  EXPECT_TRUE(files.LinkOrCopyFile(file, dir.File("doc.bak")));
  // The replacing rename leaves the backup with the old content.
  const std::string temp = dir.Write("doc.tmp", "new");
  // Unlike LinkOrCopyFile, RenameFile replaces an existing target. If doc.bak is a hard link, it
  // shares its content with doc.txt, and writing into doc.txt in place would change the backup
  // too; the rename only puts another file under the name.
  EXPECT_FALSE(files.RenameFile(temp, file));
  EXPECT_EQ(testing_support::ReadBytes(file), "new");
  EXPECT_EQ(testing_support::ReadBytes(dir.File("doc.bak")), "old");
  EXPECT_FALSE(files.SyncFile(file));
  EXPECT_FALSE(files.SyncFolder(dir.Path()));
  EXPECT_TRUE(files.SyncFile(dir.File("missing")));
}

#ifndef _WIN32
TEST(OsFileSystem, CopyPermissionsGivesTheModeOfTheReplacedFile) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  const std::string old_file = dir.Write("old", "");
  const std::string new_file = dir.Write("new", "");
  for (const mode_t mode : {0600, 0640, 0755, 0444}) {
    ASSERT_EQ(::chmod(old_file.c_str(), mode), 0);
    // The starting mode 0666 differs from all four modes tried, so a CopyPermissions that did
    // nothing would fail in each round. chmod sets it exactly, without regard to the umask.
    ASSERT_EQ(::chmod(new_file.c_str(), 0666), 0);
    EXPECT_FALSE(files.CopyPermissions(old_file, new_file));
    struct stat st {};
    ASSERT_EQ(::stat(new_file.c_str(), &st), 0);
    // The mask leaves out the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}
#endif

// A file created complete holds exactly its bytes under its name and nothing else appears
// beside it; a name that is taken, or a folder that is missing, is refused and changes nothing.
TEST(OsFileSystem, CreateCompleteNeverReplacesAndLeavesNothingBehind) {
  testing_support::TempDir dir;
  platform::OsFileSystem files;
  // The explicit length 7 keeps the NUL, at which a plain C string would end. The long tail makes
  // the content far larger than one 64 KiB piece.
  const std::string bytes = std::string("page\r\n\0", 7) + std::string(300000, 'x');
  const std::error_code made = files.CreateComplete(dir.File("page.html"), bytes);
  // Not each system or file system can do this, and that answer is a skip, not a failure; any
  // other error fails the next line.
  if (made == std::errc::function_not_supported) GTEST_SKIP() << "no unnamed files here";
  ASSERT_FALSE(made) << made.message();
  EXPECT_EQ(testing_support::ReadBytes(dir.File("page.html")), bytes);

  const std::string taken = dir.Write("taken.html", "the earlier page");
  EXPECT_EQ(files.CreateComplete(taken, "a new page"), std::errc::file_exists);
  EXPECT_EQ(testing_support::ReadBytes(taken), "the earlier page");
  EXPECT_TRUE(files.CreateComplete(dir.File("missing/page.html"), "x"));

  std::vector<platform::FolderEntry> entries;
  ASSERT_FALSE(files.ListFolder(dir.Path(), entries));
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : entries) names.push_back(entry.name);
  // A folder is listed in no fixed order, so the names are sorted before they are compared. The
  // complete list also shows that no temporary name was left.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"page.html", "taken.html"}));
#ifndef _WIN32
  // The permissions a newly created file gets, as OpenWrite gives them.
  const std::string opened = dir.File("opened");
  files.OpenWrite(opened)->Close();
  struct stat created {
  }, written{};
  ASSERT_EQ(::stat(dir.File("page.html").c_str(), &created), 0);
  ASSERT_EQ(::stat(opened.c_str(), &written), 0);
  EXPECT_EQ(created.st_mode, written.st_mode);
#endif
}

TEST(OsFileSystem, OpenWriteIntoMissingFolderCarriesTheSystemCode) {
#ifdef _WIN32
  constexpr int kMissingFolder = 3;  // ERROR_PATH_NOT_FOUND
#else
  constexpr int kMissingFolder = ENOENT;
#endif
  testing_support::TempDir dir;
  const auto e = testing_support::Caught<platform::InOutError>(
      [&] { platform::OsFileSystem().OpenWrite(dir.File("no/such/out.rtf")); });
  ASSERT_TRUE(e) << "no error";
  // Code carries the system's own number, which is why the expected value differs by platform.
  EXPECT_EQ(e->Code(), kMissingFolder);
  EXPECT_NE(std::string(e->what()).find(dir.File("no/such/out.rtf")), std::string::npos);
}

}  // namespace
