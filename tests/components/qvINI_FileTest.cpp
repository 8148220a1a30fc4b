#include "components/qvINI_File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Errors.h"

namespace {

using testing_support::TempDir;

// A settings component loaded from content written to a temporary file.
std::unique_ptr<TqvINI_File> Load(const TempDir& dir, std::string_view content,
                                  const char* name = "settings.ini") {
  auto ini = std::make_unique<TqvINI_File>(nullptr);
  ini->SetFilename(dir.Write(name, content));
  ini->LoadFile();
  return ini;
}

struct Lookup {
  const char* section;
  const char* key;
  const char* value;
};

TEST(SettingsParsing, LineRules) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<Lookup> lookups;
  };
  const std::string long_value(600, 'x');
  const std::string cut_value(500, 'x');  // outlives the table, which keeps its c_str()
  const Case cases[] = {
      {"keys before any header",
       "a=1\r\n[s]\r\nb=2",
       {{"__StartOfFile", "a", "1"}, {"s", "b", "2"}, {"s", "a", ""}}},
      {"case and blanks around the key and value",
       "[TEMPLATES]\r\n  DiReCtOrY   =   C:\\tpl  \t\r\n",
       {{"templates", "Directory", "C:\\tpl"}}},
      {"blanks inside the brackets belong to the name",
       "[ Input ]\r\nx=1\r\n",
       {{"Input", "x", ""}, {" Input ", "x", "1"}}},
      {"a header without its bracket loses its last letter",
       "[Input\r\nx=1\r\n",
       {{"Input", "x", ""}, {"Inpu", "x", "1"}}},
      {"a one- or two-character header names the empty section",
       "[]\r\nx=1\r\n[a\r\ny=2",
       {{"", "x", "1"}, {"", "y", "2"}}},
      {"a semicolon after a value stays; a leading one makes a remark",
       "[s]\r\nv=a;b\r\n ;w=1\r\n/x=1\r\n:y=1\r\n'z=1\r\n",
       {{"s", "v", "a;b"}, {"s", "w", ""}, {"s", "x", ""}, {"s", "y", ""}, {"s", "z", ""}}},
      {"quotes and further = are part of the value; = at an end",
       "q=\"a=b\"\r\ne=\r\n=k\r\n",
       {{"__StartOfFile", "q", "\"a=b\""}, {"__StartOfFile", "e", ""}, {"__StartOfFile", "", "k"}}},
      {"a value is cut to 500 characters",
       "[s]\r\nlong=" + long_value + "\r\n",
       {{"s", "long", cut_value.c_str()}}},
      {"lines without = are ignored", "[s]\r\njust text\r\nk=v\r\n", {{"s", "k", "v"}}},
      {"the last of a repeated key wins; repeated sections merge",
       "[s]\r\nk=1\r\n[t]\r\nk=9\r\n[S]\r\nk=2\r\nm=3\r\n",
       {{"s", "k", "2"}, {"s", "m", "3"}, {"t", "k", "9"}}},
      {"Ctrl-Z ends the file", "[s]\r\na=1\x1A\r\nb=2\r\n", {{"s", "a", "1"}, {"s", "b", ""}}},
      {"a lone LF ends a line, like CR LF and CR",
       "[s]\na=1\nb=2\rc=3\r\n",
       {{"s", "a", "1"}, {"s", "b", "2"}, {"s", "c", "3"}}},
      {"a byte order mark at the start is skipped",
       "\xEF\xBB\xBF[s]\r\na=1\r\n",
       {{"s", "a", "1"}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ini = Load(dir, c.content);
    for (const Lookup& l : c.lookups) {
      EXPECT_EQ(ini->ReadString(l.section, l.key), l.value) << "[" << l.section << "] " << l.key;
    }
  }
}

TEST(SettingsParsing, SectionsAreStoredUpperCasedInNameOrder) {
  TempDir dir;
  auto ini = Load(dir, "[b]\r\nx=1\r\n[A]\r\ny=2\r\n[_z]\r\n[a1]\r\nz=3\r\nw=4\r\n");
  ASSERT_EQ(ini->Sections().Count(), 3u);  // a header without keys makes no section
  EXPECT_EQ(ini->Sections()[0], "A");
  EXPECT_EQ(ini->Sections()[1], "A1");
  EXPECT_EQ(ini->Sections()[2], "B");
  EXPECT_EQ(ini->GetValueAt(0, 0), "2");
  EXPECT_EQ(ini->GetValueAt(1, 1), "4");
  EXPECT_EQ(ini->GetValueAt(1, 2), "");
}

TEST(SettingsLookup, ReadsCreateMissingKeys) {
  TempDir dir;
  auto ini = Load(dir, "[options]\r\nEmpty=\r\n");
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "yes"), "yes");
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "no"), "yes");  // created with "yes"
  EXPECT_EQ(ini->ReadString("options", "Mark_Abstract"), "");
  EXPECT_EQ(ini->ReadStringDefault("options", "Mark_Abstract", "yes"), "");
  EXPECT_EQ(ini->ReadStringDefault("options", "Empty", "yes"), "");  // present, empty
  const T_qv_ini_Record* entry = ini->FindKey("OPTIONS", "mark_abstract");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Key, "MARK_ABSTRACT");
  EXPECT_EQ(entry->DefaultValue, "yes");
  EXPECT_EQ(ini->FindSection("Options")->Count(), 3u);
}

TEST(SettingsWrite, WriteStringIsReadBack) {
  TempDir dir;
  auto ini = Load(dir, "[options]\r\nExamples=yes\r\n");
  ini->WriteString("options", "Examples", "No");
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "yes"), "No");
  ini->WriteString("New Section", "k", "v");
  EXPECT_EQ(ini->ReadString("NEW SECTION", "K"), "v");
  EXPECT_EQ(ini->Sections()[0], "NEW SECTION");
  EXPECT_EQ(ini->GetValueAt(0, 0), "v");
}

}  // namespace
