// scrivet-gen's output folder from [Output] directory, in the Windows forms, with real files.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "cli/ScrivetGen.h"

namespace {

using testing_support::Exists;
using testing_support::TempDir;

const char* const kFileKeys[] = {"Classes",           "UnitMethod", "Unit_pme_header_C",
                                 "Unit_pme_header_R", "pme_header", "Header",
                                 "ClassMethod",       "c_Example",  "u_Example"};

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
    std::string ini = "[Output]\r\ndirectory=" + c.setting + "\r\n[templates]\r\nDirectory=tpl\r\n";
    for (const char* key : kFileKeys) ini += std::string(key) + "=" + key + ".rtf\r\n";
    const std::string settings = dir.Write("HelpParse.ini", ini);
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunScrivetGen({"--ini", settings, "-q", unit}, out, err), cli::kExitOk)
        << err.str();
    const std::string document = c.folder + "Shapes_gen.rtf";
    EXPECT_TRUE(Exists(document)) << document;
    std::remove(document.c_str());
  }
}

}  // namespace
