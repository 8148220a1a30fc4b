// Template folders given in the Windows forms, read from real folders.
#include <gtest/gtest.h>

#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "components/qvINI_File.h"
#include "generator/Help_Parser.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

using testing_support::TempDir;

const char* const kFileKeys[] = {"Classes",           "UnitMethod", "Unit_pme_header_C",
                                 "Unit_pme_header_R", "pme_header", "Header",
                                 "ClassMethod",       "c_Example",  "u_Example"};

TEST(WindowsTemplates, DriveLetterLeadingBackslashAndNetworkForms) {
  TempDir dir;  // under Wine a drive-letter folder such as C:\users\...\Temp\...
  const std::string base = dir.Path();
  ASSERT_EQ(base.substr(1, 2), ":\\");
  struct Case {
    std::string directory;  // [templates] Directory
    std::string folder;     // the folder the templates are read from
  };
  const Case cases[] = {
      {base + "abs", base + "abs\\"},                     // drive letter: used as written
      {base + "abs\\", base + "abs\\"},                   // no second backslash
      {"\\tpl", base + "tpl\\"},                          // leading backslash: the base folder
      {"tpl", base + "tpl\\"},                            // plain name: below the base folder
      {"\\\\server\\share", base + "\\server\\share\\"},  // only the first backslash goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    std::string ini_text = "[templates]\r\nDirectory=" + c.directory + "\r\n";
    for (const char* key : kFileKeys) ini_text += std::string(key) + "=" + key + ".rtf\r\n";
    TqvINI_File ini(nullptr);
    ini.SetFilename(dir.Write("HelpParse.ini", ini_text));
    ini.LoadFile();
    testing_support::ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    THelp_Parser parser(nullptr);
    parser.ini_Parmeters = &ini;
    parser.SetBaseFolder(base);
    const bool reachable = c.directory.rfind("\\\\", 0) != 0;
    if (reachable) {
      for (const char* key : kFileKeys) dir.Write(c.folder.substr(base.size()) + key + ".rtf", key);
    }
    EXPECT_EQ(parser.LoadTemplates(), reachable);
    EXPECT_EQ(parser.TemplateFolder(), c.folder);
    if (reachable) {
      EXPECT_EQ(parser.HeaderTemplate, "Header\r\n");
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "The \"Classes\" template was not found\r\n  " + c.folder +
                                         "Classes.rtf\r\nThis file should contain rtf data.");
    }
  }
}

}  // namespace
