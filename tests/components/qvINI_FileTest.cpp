/*
 * Checks how a settings file is parsed into sections and keys, and how these are then read,
 * written and addressed by position in memory. The tests load content from a temporary folder or
 * fill an empty component, then query it by name or by index. Reads are not passive: ReadString
 * and its variants create a missing key, and lookups move a current section that index -1 later
 * refers to, so the order of calls within a test matters. Sections sort by name, while keys keep
 * the order in which they were created.
 */
#include "components/qvINI_File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

using namespace scrivet;
using namespace scrivet::components;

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

// Holds bare pointers, so computed strings must outlive the table. An empty expected value also
// covers a key that is not there, because such a key reads as "".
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
  // A header loses its first and last characters unseen, which makes "[Input" the section "Inpu"
  // and "[a" the empty one. In the case on cutting, "lead" has 10 blanks and 490 letters within
  // its 500 characters, hence cut_value from position 10. "tail" has 495 letters and 5 blanks,
  // which the trim removes, hence position 5.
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
       {{"s", "v", "a;b"}, {"s", ";w", ""}, {"s", "/x", ""}, {"s", ":y", ""}, {"s", "'z", ""}}},
      {"no remarks at the end of a line, nor inside a key",
       "[s]\r\nk=v ; note\r\nu=http://x // y\r\nn=O'Brien: yes\r\na'b=1\r\nc/d=2\r\n",
       {{"s", "k", "v ; note"},
        {"s", "u", "http://x // y"},
        {"s", "n", "O'Brien: yes"},
        {"s", "a'b", "1"},
        {"s", "c/d", "2"}}},
      {"# and other marks start no remark",
       "[s]\r\n#x=1\r\n!y=2\r\n-z=3\r\n",
       {{"s", "#x", "1"}, {"s", "!y", "2"}, {"s", "-z", "3"}}},
      {"quotes and further = are part of the value; = at an end",
       "q=\"a=b\"\r\ne=\r\n=k\r\n",
       {{"__StartOfFile", "q", "\"a=b\""}, {"__StartOfFile", "e", ""}, {"__StartOfFile", "", "k"}}},
      {"a value is cut to 500 characters",
       "[s]\r\nlong=" + long_value + "\r\n",
       {{"s", "long", cut_value.c_str()}}},
      // Cut first, then trimmed: blanks after "=" count towards the 500, and blanks that the
      // cut leaves at the end go.
      {"the cut counts the blanks after = and comes before the trim",
       "[s]\r\nlead=" + std::string(10, ' ') + long_value + "\r\ntail=" + std::string(495, 'x') +
           std::string(10, ' ') + "y\r\n",
       {{"s", "lead", cut_value.c_str() + 10}, {"s", "tail", cut_value.c_str() + 5}}},
      {"the key and the blanks before it are not cut",
       "[s]\r\n   " + long_value + "=" + long_value + "\r\n",
       {{"s", long_value.c_str(), cut_value.c_str()}}},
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
    // A new component for each case, since loading again would merge into the sections and keys
    // already in memory.
    auto ini = Load(dir, c.content);
    for (const Lookup& l : c.lookups) {
      EXPECT_EQ(ini->ReadString(l.section, l.key), l.value) << "[" << l.section << "] " << l.key;
    }
  }
}

TEST(SettingsParsing, RemarksFileNothing) {
  // A section is made only by a key filed in it, so a remark read as a key would show.
  const char* const remarks[] = {";k=1", "/k=1", ":k=1", "'k=1", " \t;k=1", "//k=1", ";[t]=1"};
  TempDir dir;
  for (const char* remark : remarks) {
    // The header on its own adds no section, so a count above zero could come from the remark
    // alone.
    auto ini = Load(dir, std::string("[s]\r\n") + remark + "\r\n");
    EXPECT_EQ(ini->Sections().Count(), 0u) << remark;
  }
}

TEST(SettingsParsing, SectionsAreStoredUpperCasedInNameOrder) {
  TempDir dir;
  auto ini = Load(dir,
                  "[b]\r\nx=1\r\n[A]\r\ny=2\r\n[none]\r\n[a1]\r\nz=3\r\nw=4\r\n"
                  "[_z]\r\nu=5\r\n[9]\r\nn=6\r\n");
  // A header without keys makes no section. Letters fold to lower case, then bytes compare:
  // digits, then "_", then letters, on every machine.
  const std::vector<std::string> expected = {"9", "_Z", "A", "A1", "B"};
  // Asserted before the loop indexes the list. The order depends on folding to lower case: "_"
  // sorts before "a" but after "Z", so folding to upper case would move _Z to the end.
  ASSERT_EQ(ini->Sections().Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ini->Sections()[i], expected[i]);
  // Section 2 is A, the third in name order, although the file has it second. Within a section the
  // position is the order in the file, so w is key 1 of A1.
  EXPECT_EQ(ini->GetValueAt(2, 0), "2");
  EXPECT_EQ(ini->GetValueAt(3, 1), "4");
  // A1 has two keys; a position past the last one reads as empty instead of failing.
  EXPECT_EQ(ini->GetValueAt(3, 2), "");
}

TEST(SettingsLookup, ReadsCreateMissingKeys) {
  TempDir dir;
  auto ini = Load(dir, "[options]\r\nEmpty=\r\n");
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "yes"), "yes");
  // The first call stored its default as the key's value, so the default given here no longer
  // matters.
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "no"), "yes");  // created with "yes"
  EXPECT_EQ(ini->ReadString("options", "Mark_Abstract"), "");
  // ReadString has already created the key with an empty value, and an existing empty value wins
  // over a default. The default is still remembered in the entry, as checked below.
  EXPECT_EQ(ini->ReadStringDefault("options", "Mark_Abstract", "yes"), "");
  EXPECT_EQ(ini->ReadStringDefault("options", "Empty", "yes"), "");  // present, empty
  const T_qv_ini_Record* entry = ini->FindKey("OPTIONS", "mark_abstract");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Key, "MARK_ABSTRACT");
  EXPECT_EQ(entry->DefaultValue, "yes");
  // Empty from the file, plus Examples and Mark_Abstract created by the reads.
  EXPECT_EQ(ini->FindSection("Options")->Count(), 3u);
}

TEST(SettingsWrite, WriteStringIsReadBack) {
  TempDir dir;
  auto ini = Load(dir, "[options]\r\nExamples=yes\r\n");
  ini->WriteString("options", "Examples", "No");
  EXPECT_EQ(ini->ReadStringDefault("options", "Examples", "yes"), "No");
  ini->WriteString("New Section", "k", "v");
  EXPECT_EQ(ini->ReadString("NEW SECTION", "K"), "v");
  // The new section sorts before OPTIONS and so takes position 0, which moves the positions of the
  // sections behind it.
  EXPECT_EQ(ini->Sections()[0], "NEW SECTION");
  EXPECT_EQ(ini->GetValueAt(0, 0), "v");
}

TEST(SettingsLookup, GetValueAtFollowsTheLastLookup) {
  TempDir dir;
  auto ini = Load(dir, "[b]\r\nb1=first of b\r\nb2=second of b\r\n[A]\r\na1=first of A\r\n");
  EXPECT_EQ(ini->GetValueAt(0, 0), "first of A");  // sections by name: A before b
  EXPECT_EQ(ini->ReadString("b", "b1"), "first of b");
  // Section -1 means the section of the last lookup, here b. The call makes the key it finds the
  // current entry.
  EXPECT_EQ(ini->GetValueAt(-1, 1), "second of b");
  EXPECT_EQ(ini->CurrentEntry()->Key, "B2");
  EXPECT_EQ(ini->GetValueAt(-1, 2), "");
  // A section position that does not exist acts like -1 and leaves the current section alone.
  EXPECT_EQ(ini->GetValueAt(7, 0), "first of b");  // out of range: the section stays
  // A failed FindKey clears the current section, so -1 has nothing to refer to until another
  // lookup succeeds.
  EXPECT_EQ(ini->FindKey("missing", "x"), nullptr);
  EXPECT_EQ(ini->CurrentKeys(), nullptr);
  EXPECT_EQ(ini->GetValueAt(-1, 0), "");
  EXPECT_EQ(ini->Sections().Count(), 2u);  // FindKey creates nothing
}

TEST(SettingsLookup, SetValueAtWritesByPosition) {
  TempDir dir;
  auto ini = Load(dir, "[s]\r\nk=1\r\nm=2\r\n");
  ini->SetValueAt(0, 1, "changed");
  EXPECT_EQ(ini->ReadString("s", "m"), "changed");
  // A write by position leaves the same mark as WriteString, which protects the value from a
  // reload until it is saved.
  EXPECT_EQ(ini->CurrentEntry()->KeepMark, "W");
  // There is no key at position 5, so the call does nothing; it neither creates one nor loses the
  // current section that the next call relies on.
  ini->SetValueAt(0, 5, "nowhere");
  ini->SetValueAt(-1, 0, "by the last lookup");
  EXPECT_EQ(ini->ReadString("s", "k"), "by the last lookup");
  EXPECT_EQ(ini->FindSection("s")->Count(), 2u);
}

TEST(SettingsLookup, Numbers) {
  TempDir dir;
  auto ini = Load(dir,
                  "[n]\r\ni=12\r\nneg=-7\r\nhex=$1F\r\nbig=2147483648\r\ntext=12a\r\n"
                  "f=2.5\r\ne=1e3\r\ncomma=2,5\r\nempty=\r\n");
  EXPECT_EQ(ini->ReadInteger("n", "i"), 12);
  EXPECT_EQ(ini->ReadInteger("n", "neg"), -7);
  // A leading $ marks hexadecimal: 1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(ini->ReadInteger("n", "hex"), 31);
  EXPECT_EQ(ini->ReadIntegerDefault("n", "missing", 42), 42);
  // The default was stored as text when the key was created, so a string read finds it too.
  EXPECT_EQ(ini->ReadString("n", "missing"), "42");
  EXPECT_EQ(ini->ReadFloat("n", "f"), 2.5L);
  EXPECT_EQ(ini->ReadFloat("n", "e"), 1000.0L);
  EXPECT_EQ(ini->ReadFloatDefault("n", "fmissing", 0.25L), 0.25L);
  // "big" is one more than the largest signed 32-bit number, and "text" has a letter after its
  // digits. "absent" has no default, so it is created empty and fails just as "empty" does.
  for (const char* key : {"big", "text", "empty", "absent"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(ini->ReadInteger("n", key), platform::ConversionError);
  }
  // The decimal mark must be a point; "2,5" is refused, not read as 2.
  for (const char* key : {"comma", "empty", "fabsent"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(ini->ReadFloat("n", key), platform::ConversionError);
  }
  EXPECT_THROW_MSG(ini->ReadInteger("n", "text"), platform::ConversionError,
                   "\"12a\" is not a valid integer value (key text in section [n] of " +
                       dir.File("settings.ini") + ")");
  ini->WriteInteger("n", "w", -3);
  ini->WriteFloat("n", "wf", 0.1L);
  // Floats are written with 15 significant digits, which cuts the endless row of threes and also
  // lets 0.1 come out as "0.1" without its binary remainder.
  ini->WriteFloat("n", "third", 1.0L / 3);
  EXPECT_EQ(ini->ReadString("n", "w"), "-3");
  EXPECT_EQ(ini->ReadString("n", "wf"), "0.1");
  EXPECT_EQ(ini->ReadString("n", "third"), "0.333333333333333");
}

TEST(SettingsLoading, ASecondLoadMergesIntoMemory) {
  TempDir dir;
  auto ini = Load(dir, "[s]\r\nk=1\r\ngone=2\r\n");
  dir.Write("settings.ini", "[s]\r\nk=3\r\nnew=4\r\n");
  ini->LoadFile();
  // Three keys: k takes the new value because nothing had written it, new is added, and gone stays
  // although the file no longer has it.
  EXPECT_EQ(ini->FindSection("s")->Count(), 3u);
  EXPECT_EQ(ini->ReadString("s", "k"), "3");
  EXPECT_EQ(ini->ReadString("s", "gone"), "2");
  EXPECT_EQ(ini->ReadString("s", "new"), "4");
}

TEST(SettingsLoading, DefaultsAndTheLoadedStep) {
  {
    TqvINI_File ini(nullptr);
    // A new component is already named after the running program, with the extension changed to
    // .ini.
    EXPECT_EQ(ini.FullFilename(),
              platform::paths::ChangeFileExt(platform::Files().ProgramPath(), ".ini"));
    EXPECT_EQ(ini.Filter(), "*.ini|*.ini");
    EXPECT_EQ(ini.GetFilter(), "*.ini|*.ini");
    EXPECT_TRUE(ini.OpenOnLoad());
    EXPECT_FALSE(ini.BackupOnSave());
  }
  TempDir dir;
  const std::string path = dir.Write("HelpParse.ini", "[Input]\r\ndirectory=units\r\n");
  TqvINI_File ini(nullptr);
  // Must come before FinishLoading, which reads the file named at that moment and then resets
  // OpenOnLoad.
  ini.SetFilename(path);
  int loads = 0;
  ini.OnReadComplete = [&](platform::Component*) { ++loads; };
  ini.FinishLoading();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(ini.OpenOnLoad());
  EXPECT_EQ(ini.ReadString("input", "DIRECTORY"), "units");
}

TEST(SettingsLoading, MissingFileAndReadErrors) {
  TempDir dir;
  {
    TqvINI_File ini(nullptr);
    ini.SetFilename(dir.File("HelpParse.ini"));
    EXPECT_THROW_MSG(ini.LoadFile(), platform::FileOpenError,
                     "File not found\n\n        " + dir.File("HelpParse.ini"));
    EXPECT_EQ(ini.Sections().Count(), 0u);
  }
  testing_support::FaultyFileSystem files;
  platform::ScopedFileSystem scoped(files);
  const std::string path = dir.Write("broken.ini", "");
  // Delivered in place of the empty file on disk, followed by a read error. Both key lines are
  // complete before the error comes.
  files.broken_read[path] = "[s]\r\na=1\r\nb=2\r\n";
  TqvINI_File ini(nullptr);
  ini.SetFilename(path);
  EXPECT_THROW(ini.LoadFile(), platform::InOutError);
  EXPECT_EQ(ini.ReadString("s", "b"), "2");  // what came before the error stays filed
}

TEST(SettingsLookup, ManyKeysInOneSection) {
  // The generator reads one "types" key per type it meets; every lookup goes through the index.
  TqvINI_File ini(nullptr);
  // The reads create the keys. Searching the section from the start each time would take about 200
  // million comparisons, the sum of 0 to 19999.
  for (int i = 0; i < 20000; ++i) ini.ReadString("types", "T" + std::to_string(i));
  // Finds T19999 in spite of the letter case, so the count stays at 20000 and the value shows up
  // at the last position.
  ini.WriteString("types", "t19999", "last");
  EXPECT_EQ(ini.FindSection("types")->Count(), 20000u);
  EXPECT_EQ(ini.GetValueAt(0, 19999), "last");
  EXPECT_EQ(ini.FindSection("types")->Entry(0)->Key, "T0");
}

}  // namespace
