#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ThrowAssert.h"
#include "platform/Errors.h"

using namespace scrivet;

namespace {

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
  const std::string long_line(200000, 'x');
  EXPECT_EQ(ReadAllLines(long_line + "\r\n" + long_line),
            (std::vector<std::string>{long_line, long_line}));
  // A CR at the very end of one buffer still pairs with the LF that starts the next.
  const std::string edge = std::string(65535, 'y') + "\r\nz";
  EXPECT_EQ(ReadAllLines(edge), (std::vector<std::string>{std::string(65535, 'y'), "z"}));
}

TEST(LineReader, ReportsByteOrderMark) {
  platform::StringLineReader with("\xEF\xBB\xBFk=v");
  platform::StringLineReader without("k=v");
  std::string line;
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
  writer->Close();
  EXPECT_EQ(testing_support::ReadBytes(path), "a\r\nb");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(files.IsReadOnly(path));
  EXPECT_TRUE(files.ClearReadOnly(path));
  EXPECT_FALSE(files.IsReadOnly(path));
  EXPECT_TRUE(files.RenameFile(path, dir.File("moved.txt")));
  EXPECT_FALSE(files.FileExists(path));
  EXPECT_TRUE(files.DeleteFile(dir.File("moved.txt")));
  EXPECT_FALSE(files.FileExists(dir.Path())) << "a folder is no file";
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
  EXPECT_EQ(e->Code(), kMissingFolder);
  EXPECT_NE(std::string(e->what()).find(dir.File("no/such/out.rtf")), std::string::npos);
}

}  // namespace
