// scrivet-gen's output folder from [Output] directory, in the Windows forms, with real files.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "WinFiles.h"
#include "cli/ScrivetGen.h"
#include "platform/FileSystem.h"

using namespace scrivet;

namespace {

using testing_support::Exists;
using testing_support::TempDir;

// Each entry is used twice, as the name of a template file written below tpl and as the settings
// key that points to it, so the two cannot drift apart.
const char* const kFileKeys[] = {"Classes",           "UnitMethod", "Unit_pme_header_C",
                                 "Unit_pme_header_R", "pme_header", "Header",
                                 "ClassMethod",       "c_Example",  "u_Example"};

// All cases share one unit and rewrite the same HelpParse.ini. An empty value and the single
// character x both leave the document beside the unit, help and doc/help are taken below the
// unit's folder, and a value with a drive letter is used as it stands, with or without its closing
// backslash.
TEST(WindowsOutputFolder, DriveLetterRelativeAndOneCharacterValues) {
  TempDir dir;
  const std::string base = dir.Path();
  for (const char* key : kFileKeys) dir.Write(std::string("tpl\\") + key + ".rtf", "{}");
  const std::string unit = dir.Write("src\\Shapes.pas", "unit Shapes;\r\ninterface\r\n");
  struct Case {
    std::string setting;  // [Output] directory
    std::string folder;   // where the document goes
  };
  const Case cases[] = {
      {"", base + "src\\"},           {"x", base + "src\\"},
      {"help", base + "src\\help\\"}, {"doc/help", base + "src\\doc\\help\\"},
      {base + "out", base + "out\\"}, {base + "out2\\", base + "out2\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The [templates] section has to come last, because the template keys appended next belong to
    // whichever section is open.
    std::string ini = "[Output]\r\ndirectory=" + c.setting + "\r\n[templates]\r\nDirectory=tpl\r\n";
    for (const char* key : kFileKeys) ini += std::string(key) + "=" + key + ".rtf\r\n";
    const std::string settings = dir.Write("HelpParse.ini", ini);
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunScrivetGen({"--ini", settings, "-q", unit}, out, err), cli::kExitOk)
        << err.str();
    const std::string document = c.folder + "Shapes_gen.rtf";
    EXPECT_TRUE(Exists(document)) << document;
    // The first two cases expect the same document path, so a leftover from the first would let
    // the second pass without writing anything.
    std::remove(document.c_str());
  }
}

// A folder named "\u00C4rger": in UTF-8 as the program's own paths come, and in the ANSI code
// page as the command line hands it over.
TEST(WindowsOutputFolder, NonAsciiFolderAsUtf8AndInTheAnsiCodePage) {
  TempDir dir;
  const std::string base = dir.Path();
  std::string ini = "[templates]\r\nDirectory=tpl\r\n";
  for (const char* key : kFileKeys) {
    dir.Write(std::string("tpl\\") + key + ".rtf", "{}");
    ini += std::string(key) + "=" + key + ".rtf\r\n";
  }
  const std::string settings = dir.Write("HelpParse.ini", ini);
  const std::string utf8 = base + "\xC3\x84rger";
  platform::FileSystem& files = platform::Files();
  ASSERT_EQ(files.CreateFolders(utf8), std::error_code());
  auto unit = files.OpenWrite(utf8 + "\\Shapes.pas");
  unit->Write("unit Shapes;\r\ninterface\r\n");
  // The unit is closed before the run, so the generator finds a complete file that nobody holds
  // open.
  unit->Close();
  std::vector<std::string> folders = {utf8};
  // The single byte C4 stands for this letter in code page 1252. Under another code page it may
  // name a different folder, so only the UTF-8 spelling is tried there.
  if (win_test::GetAnsiCodePage() == 1252) folders.push_back(base + "\xC4rger");
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunScrivetGen({"--ini", settings, "-q", folder}, out, err), cli::kExitOk)
        << err.str();
    // Both spellings are checked through the UTF-8 name, which shows that the ANSI one reached the
    // same folder instead of creating a second. Deleting the document afterwards makes the next
    // spelling produce its own.
    EXPECT_TRUE(files.FileExists(utf8 + "\\Shapes_gen.rtf"));
    EXPECT_EQ(files.DeleteFile(utf8 + "\\Shapes_gen.rtf"), std::error_code());
  }
}

}  // namespace
