/*
 * Checks splitting, extensions and the rule for device names as pure text work on literal paths,
 * with no files made. The splitting cases are built only where _WIN32 is not defined, because they
 * expect backslash and colon to be ordinary characters. The other tests use forward slashes and
 * expect the same results on all platforms.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

using namespace scrivet;

namespace paths = platform::paths;

namespace {

#ifndef _WIN32
TEST(Paths, PosixSplitKeepsRootAndTreatsColonAsCharacter) {
  struct Case {
    std::string path, folder, name;
    bool has_folder;
  };
  // The root stays "/" as a folder, while a bare name has an empty folder and has_folder false. A
  // trailing slash leaves the name empty: a/b/ splits into a/b and "".
  const Case cases[] = {
      {"/src/unit.pas", "/src", "unit.pas", true},
      {"/unit.pas", "/", "unit.pas", true},
      {"unit.pas", "", "unit.pas", false},
      {"C:\\src\\unit.pas", "", "C:\\src\\unit.pas", false},
      {"a/b/", "a/b", "", true},
  };
  for (const Case& c : cases) {
    const paths::SplitName split = paths::SplitPath(c.path);
    EXPECT_EQ(split.folder, c.folder) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
    EXPECT_EQ(split.has_folder, c.has_folder) << c.path;
  }
  EXPECT_FALSE(paths::IsAbsolute("C:\\x"));
  EXPECT_TRUE(paths::IsAbsolute("/x"));
  EXPECT_EQ(paths::IncludeTrailingPathDelimiter("/src"), "/src/");
  EXPECT_EQ(paths::IncludeTrailingPathDelimiter("/src/"), "/src/");
  // An empty folder turns into the root, so a caller that means the current folder must not pass
  // it through here.
  EXPECT_EQ(paths::IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(paths::FromSettings("help\\rtf"), "help/rtf");
}
#endif

TEST(Paths, ChangeFileExtWorksOnTheNameOnly) {
  EXPECT_EQ(paths::ChangeFileExt("dir.v1/HelpParse.ini", ".qvb"), "dir.v1/HelpParse.qvb");
  // The dot in dir.v1 belongs to the folder, so README counts as having no extension and .bak is
  // appended.
  EXPECT_EQ(paths::ChangeFileExt("dir.v1/README", ".bak"), "dir.v1/README.bak");
  EXPECT_EQ(paths::ChangeFileExt("unit.pas", ".~pas"), "unit.~pas");
  EXPECT_EQ(paths::ExtractFileExt("a/unit.tar.gz"), ".gz");
  EXPECT_EQ(paths::ExtractFileExt("a.b/unit"), "");
}

TEST(Paths, DeviceNamesGetAnUnderscoreInFrontOnEveryPlatform) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // Only the text before the first dot decides, without regard to letter case or a blank at its
  // end: "CON .x" is a device name, My.CON is not. COM and LPT need exactly one digit after them,
  // so COM and COM10 stay as they are.
  const Case cases[] = {
      {"CON", "_CON"},
      {"Con", "_Con"},
      {"con.Utils", "_con.Utils"},
      {"CON.Utils_gen.rtf", "_CON.Utils_gen.rtf"},
      {"nul", "_nul"},
      {"Aux.pas", "_Aux.pas"},
      {"PRN", "_PRN"},
      {"COM0", "_COM0"},
      {"com9.x", "_com9.x"},
      {"LPT1", "_LPT1"},
      {"CON .x", "_CON .x"},
      {"Console", "Console"},
      {"CONS", "CONS"},
      {"COM", "COM"},
      {"COM10", "COM10"},
      {"LPTX", "LPTX"},
      {"XCON", "XCON"},
      {"", ""},
      {".CON", ".CON"},
      {"My.CON", "My.CON"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paths::WithoutDeviceName(c.name), c.expected) << c.name;
  }
}

}  // namespace
