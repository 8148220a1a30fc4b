/*
 * Checks the path functions in their Windows behaviour. The first two tests work on text alone, so
 * drives and servers named in them need not exist. The last one asks the running program for its
 * own path and compares the program folder with it.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"

using namespace scrivet;

namespace paths = platform::paths;

namespace {

TEST(WindowsPaths, SplitAtTheLastBackslashSlashOrColon) {
  struct Case {
    std::string path, folder, name;
    bool has_folder;
  };
  const Case cases[] = {
      {"C:\\src\\unit.pas", "C:\\src", "unit.pas", true},
      {"C:\\unit.pas", "C:\\", "unit.pas", true},
      {"C:unit.pas", "C:", "unit.pas", true},
      {"\\unit.pas", "\\", "unit.pas", true},
      {"\\\\server\\share\\unit.pas", "\\\\server\\share", "unit.pas", true},
      {"C:/src/unit.pas", "C:/src", "unit.pas", true},
      {"C:/unit.pas", "C:/", "unit.pas", true},
      {"help\\rtf/unit.pas", "help\\rtf", "unit.pas", true},
      {"unit.pas", "", "unit.pas", false},
      {"C:\\src\\", "C:\\src", "", true},
  };
  for (const Case& c : cases) {
    const paths::SplitName split = paths::SplitPath(c.path);
    EXPECT_EQ(split.folder, c.folder) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
    EXPECT_EQ(split.has_folder, c.has_folder) << c.path;
  }
}

TEST(WindowsPaths, TrailingDelimiterAbsoluteFormsAndSettingsValues) {
  // An existing slash counts as a delimiter and is not doubled. An empty folder still gets a
  // backslash, so callers that mean the current folder must not pass one through here.
  const std::pair<std::string, std::string> trailing[] = {
      {"C:\\src", "C:\\src\\"},
      {"C:\\src\\", "C:\\src\\"},
      {"C:/src/", "C:/src/"},
      {"C:", "C:\\"},
      {"", "\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
  };
  for (const auto& [folder, expected] : trailing) {
    EXPECT_EQ(paths::IncludeTrailingPathDelimiter(folder), expected) << folder;
  }
  // A drive letter is enough to count as absolute, even in C:x, which Windows resolves against the
  // current folder of that drive.
  const std::pair<std::string, bool> absolute[] = {
      {"C:\\x", true}, {"C:x", true},   {"\\x", true}, {"\\\\server\\share", true},
      {"/x", true},    {"x\\y", false}, {"x", false},  {"", false},
  };
  for (const auto& [path, expected] : absolute) {
    EXPECT_EQ(paths::IsAbsolute(path), expected) << path;
  }
  EXPECT_EQ(paths::FromSettings("help\\rtf"), "help\\rtf");
  // Only a dot after the last separator starts an extension. README below dir.v1 has none, so .bak
  // is appended, and the colon in C:README ends the folder part in the same way.
  EXPECT_EQ(paths::ChangeFileExt("C:\\dir.v1\\README", ".bak"), "C:\\dir.v1\\README.bak");
  EXPECT_EQ(paths::ChangeFileExt("C:\\src\\unit.pas", ".~pas"), "C:\\src\\unit.~pas");
  EXPECT_EQ(paths::ExtractFileExt("C:README"), "");
  EXPECT_EQ(paths::ExtractFileExt("C:\\a.b\\c"), "");
}

TEST(WindowsPaths, ProgramFolderIsTheExecutablesDriveLetterFolder) {
  const std::string program = platform::Files().ProgramPath();
  const std::string folder = paths::ProgramFolder();
  // Guards the index below, which would be out of range for a shorter path.
  ASSERT_GE(program.size(), 3u);
  EXPECT_EQ(program[1], ':') << program;
  EXPECT_TRUE(platform::Files().FileExists(program)) << program;
  // Tied to the name of the test executable, so renaming that target means changing this line and
  // the next.
  EXPECT_EQ(paths::ExtractFileName(program), "windows_tests.exe");
  EXPECT_EQ(folder + "windows_tests.exe", program);
  EXPECT_EQ(folder.back(), '\\');
}

}  // namespace
