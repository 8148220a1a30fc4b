// Finding the template folder, reading the templates, and the boxes of a failed generation.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DocAssert.h"
#include "FaultyFileSystem.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "components/qvINI_File.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;
using namespace scrivet::generator;

namespace {

using testing_support::ScriptedUserInterface;
using testing_support::TempDir;

constexpr const char* kKeys[] = {"Classes",           "UnitMethod", "Unit_pme_header_C",
                                 "Unit_pme_header_R", "pme_header", "Header",
                                 "ClassMethod",       "c_Example",  "u_Example"};

TEST(TemplateFolder, IsResolvedAgainstTheBaseFolder) {
  struct Case {
    const char* directory;
    std::string expected;
  };
#ifdef _WIN32
  const std::string base = "C:\\Prog\\";
  const Case cases[] = {
      {"", base},
      {"Help", base + "Help\\"},
      {"\\Help", base + "Help\\"},
      {"\\\\Help", base + "\\Help\\"},
      {"C:\\Help", "C:\\Help\\"},
      {"C:\\Help\\", "C:\\Help\\"},
      {"D:", "D:\\"},
  };
#else
  const std::string base = "/opt/scrivet/";
  const Case cases[] = {
      {"", base},
      {"Help", base + "Help/"},
      {"Help/", base + "Help/"},
      {"Help\\", base + "Help/"},
      {"\\Help", base + "Help/"},
      // Only the first backslash is dropped; the second is then read as "/".
      {"\\\\Help", base + "/Help/"},
      {"sub\\Help", base + "sub/Help/"},
      {"/srv/help", "/srv/help/"},
      {"/srv/help/", "/srv/help/"},
      {"/", "/"},
      // No drive letters on POSIX: a folder under the base folder.
      {"C:\\Help", base + "C:/Help/"},
      {"C:\\Help\\", base + "C:/Help/"},
  };
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveTemplateFolder(c.directory, base), c.expected) << c.directory;
  }
}

// A folder with a settings file and the nine templates, each holding its own key.
class Templates : public ::testing::Test {
 protected:
  Templates() : ini(nullptr), parser(nullptr), scoped(ui) {
    parser.ini_Parmeters = &ini;
    parser.SetBaseFolder(dir.Path());
  }

  void WriteTemplates(const std::string& folder) {
    for (const char* key : kKeys) dir.Write(folder + key + ".rtf", std::string(key) + "\n");
  }
  void UseSettings(const std::string& directory, const std::string& extra = "") {
    std::string text = "[templates]\r\nDirectory=" + directory + "\r\n";
    for (const char* key : kKeys) text += std::string(key) + "=" + key + ".rtf\r\n";
    text += extra;
    ini.SetFilename(dir.Write("HelpParse.ini", text));
    ini.LoadFile();
  }

  TempDir dir;
  TqvINI_File ini;
  THelp_Parser parser;
  ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped;
};

TEST_F(Templates, AreReadFromTheResolvedFolder) {
  struct Case {
    std::string directory;  // as in the settings
    std::string folder;     // where the files are, inside the temporary folder
  };
  const Case cases[] = {
      {"", ""},
      {"tpl", "tpl/"},
      {"\\tpl", "tpl/"},
      {"sub\\tpl\\", "sub/tpl/"},
      {dir.Path() + "abs", "abs/"},
#ifndef _WIN32
      {"C:\\Help", "C:/Help/"},
#endif
  };
  for (const Case& c : cases) {
    WriteTemplates(c.folder);
    UseSettings(c.directory);
    ASSERT_TRUE(parser.LoadTemplates()) << c.directory;
    EXPECT_EQ(parser.TemplateFolder(), dir.File(c.folder)) << c.directory;
    EXPECT_EQ(parser.HeaderTemplate, "Header\r\n") << c.directory;
    EXPECT_EQ(parser.UnitExampleTemplate, "u_Example\r\n") << c.directory;
  }
  EXPECT_TRUE(ui.messages.empty());
}

// A template named by an absolute path is read from there, not from inside the template folder.
TEST_F(Templates, AnAbsoluteNameIsTakenAsWritten) {
  WriteTemplates("tpl/");
  const std::string header = dir.Write("elsewhere/Head.rtf", "the header from elsewhere\n");
  std::string text = "[templates]\r\nDirectory=tpl\r\n";
  for (const char* key : kKeys) {
    text += std::string(key) + "=" +
            (std::string(key) == "Header" ? header : key + std::string(".rtf")) + "\r\n";
  }
  ini.SetFilename(dir.Write("HelpParse.ini", text));
  ini.LoadFile();
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(parser.HeaderTemplate, "the header from elsewhere\r\n");
  EXPECT_EQ(parser.UnitExampleTemplate, "u_Example\r\n");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Templates, FillEveryFieldFromItsKey) {
  WriteTemplates("");
  UseSettings("", "pme_Item=%Value\\par\r\ntype={\\uldb %1}{\\v %2}\r\n");
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(parser.PmeItemTemplate, "%Value\\par");
  EXPECT_EQ(parser.TypeTemplate, "{\\uldb %1}{\\v %2}");
  EXPECT_EQ(parser.ClassesTemplate, "Classes\r\n");
  EXPECT_EQ(parser.UnitMethodTemplate, "UnitMethod\r\n");
  EXPECT_EQ(parser.UnitClassesHeaderTemplate, "Unit_pme_header_C\r\n");
  EXPECT_EQ(parser.UnitRoutinesHeaderTemplate, "Unit_pme_header_R\r\n");
  EXPECT_EQ(parser.PmeHeaderTemplate, "pme_header\r\n");
  EXPECT_EQ(parser.HeaderTemplate, "Header\r\n");
  EXPECT_EQ(parser.ClassMethodTemplate, "ClassMethod\r\n");
  EXPECT_EQ(parser.ClassExampleTemplate, "c_Example\r\n");
  EXPECT_EQ(parser.UnitExampleTemplate, "u_Example\r\n");
}

TEST_F(Templates, FileNamesWithBackslashesAreReadWithSlashes) {
  WriteTemplates("");
  dir.Write("parts/Header.rtf", "nested\n");
  UseSettings("", "Header=parts\\Header.rtf\r\n");
  ASSERT_TRUE(parser.LoadTemplates()) << (ui.messages.empty() ? "" : ui.messages[0].text);
#ifndef _WIN32
  EXPECT_EQ(parser.HeaderTemplate, "nested\r\n");
#endif
}

TEST_F(Templates, TextIsLinesEachEndingInCrLf) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"", ""},
      {"\n", "\r\n"},
      {"before\0after\n", "before\r\n"},
      {"\xEF\xBB\xBF{\\rtf1 %Unit\n", "{\\rtf1 %Unit\r\n"},
      {"\xEF\xBB\xBF", ""},
  };
  WriteTemplates("");
  UseSettings("");
  for (const auto& [bytes, text] : cases) {
    dir.Write("Header.rtf", bytes);
    ASSERT_TRUE(parser.LoadTemplates());
    EXPECT_EQ(parser.HeaderTemplate, text) << testing_support::Visible(bytes);
  }
}

TEST(TemplateBase, DefaultsToTheProgramFolder) {
  THelp_Parser parser(nullptr);
  EXPECT_EQ(parser.BaseFolder(), platform::paths::ProgramFolder());
  parser.SetBaseFolder("/some/where");
  EXPECT_EQ(parser.BaseFolder(), "/some/where" + std::string(1, platform::paths::kDelimiter));
}

// The message of the box for Key and the path tried.
std::string NotFound(const std::string& key, const std::string& path) {
  return "The \"" + key + "\" template was not found\r\n  " + path +
         "\r\nThis file should contain rtf data.";
}

TEST_F(Templates, AMissingFileStopsTheLoadWithABox) {
  WriteTemplates("tpl/");
  std::remove(dir.File("tpl/Header.rtf").c_str());
  UseSettings("tpl");
  parser.HeaderTemplate = "old header";
  parser.ClassMethodTemplate = "old method";
  EXPECT_FALSE(parser.LoadTemplates());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, NotFound("Header", dir.File("tpl/Header.rtf")));
  EXPECT_EQ(ui.messages[0].caption, "File Not Found");
  EXPECT_EQ(ui.messages[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(ui.messages[0].buttons, platform::MsgButtons::Ok);
  // The templates before the failing one hold their new text, the others the previous one.
  EXPECT_EQ(parser.PmeHeaderTemplate, "pme_header\r\n");
  EXPECT_EQ(parser.HeaderTemplate, "old header");
  EXPECT_EQ(parser.ClassMethodTemplate, "old method");
}

TEST_F(Templates, AFolderIsNoTemplate) {
  // An empty or missing key names the folder itself; on Linux opening a folder succeeds and
  // reads nothing, which must still count as not found.
  // A name that leads to a folder says so.
  WriteTemplates("");
  dir.Write("folder/inside.txt", "x");
  const std::string folder_text = "The \"Header\" template is a folder, not a file\r\n  " +
                                  dir.Path() + "folder\r\nThis file should contain rtf data.";
  const std::pair<std::string, std::string> cases[] = {
      {"Header=\r\n", NotFound("Header", dir.Path())},
      {"Header=folder\r\n", folder_text},
  };
  for (const auto& [setting, text] : cases) {
    ui.messages.clear();
    UseSettings("", setting);
    EXPECT_FALSE(parser.LoadTemplates()) << setting;
    ASSERT_EQ(ui.messages.size(), 1u) << setting;
    EXPECT_EQ(ui.messages[0].text, text);
  }
}

TEST_F(Templates, AMissingSectionNamesClassesAndTheBaseFolder) {
  ini.SetFilename(dir.Write("HelpParse.ini", "[other]\r\nx=1\r\n"));
  ini.LoadFile();
  EXPECT_FALSE(parser.LoadTemplates());
  EXPECT_EQ(parser.PmeItemTemplate, "");
  EXPECT_EQ(parser.TypeTemplate, "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, NotFound("Classes", dir.Path()));
}

TEST_F(Templates, AnUnreadableFileStopsTheGeneration) {
  WriteTemplates("");
  UseSettings("");
  // Reads of one path fail as an unreadable file does.
  testing_support::FaultyFileSystem files;
  files.fail["read"][dir.Path() + "ClassMethod.rtf"] = testing_support::IoError();
  platform::ScopedFileSystem scoped_files(files);
  platform::StringList lines;
  lines.SetText("unit U;\r\nprocedure P;\r\n");
  EXPECT_EQ(parser.GenerateHelp(lines), "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, NotFound("ClassMethod", dir.Path() + "ClassMethod.rtf"));
  // The scan did not run.
  EXPECT_EQ(parser.UnitName, "");
  EXPECT_TRUE(parser.UnitRoutineList.Empty());
}

// Generate reports each failure as its own error, with the file and line it is about, and
// shows no box: that is GenerateHelp's part.
TEST_F(Templates, GenerateThrowsTypedErrorsWithTheirFileAndLine) {
  WriteTemplates("tpl/");
  std::remove(dir.File("tpl/Header.rtf").c_str());
  UseSettings("tpl");
  platform::StringList lines;
  lines.SetText("unit U;\r\nprocedure P(A: Integer;\r\n");
  const auto missing = testing_support::Caught<GenerationError>([&] { parser.Generate(lines); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Message(), NotFound("Header", dir.File("tpl/Header.rtf")));
  EXPECT_EQ(missing->File(), dir.File("tpl/Header.rtf"));
  EXPECT_EQ(missing->Line(), 0u);
  EXPECT_EQ(missing->Brief(), "The \"Header\" template was not found.");
  EXPECT_THROW(parser.Generate(lines), TemplateNotFoundError);

  WriteTemplates("tpl/");
  const auto open =
      testing_support::Caught<DeclarationNotClosedError>([&] { parser.Generate(lines); });
  ASSERT_TRUE(open);
  EXPECT_EQ(open->File(), "");
  EXPECT_EQ(open->Line(), 2u);
  EXPECT_EQ(open->Brief(), open->Message());

  THelp_Parser unset(nullptr);
  EXPECT_THROW_MSG(unset.Generate(lines), NoSettingsError,
                   "The \"ini_Parmeters\" property must be assigned");
  EXPECT_TRUE(ui.messages.empty());
  // The window's form: the declaration error still reaches the caller.
  EXPECT_THROW(parser.GenerateHelp(lines), DeclarationNotClosedError);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(GenerateHelp, WithoutSettingsShowsTheErrorBoxAndEmptiesTheLists) {
  ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  THelp_Parser parser(nullptr);
  for (platform::StringList* list :
       {&parser.PropertyList, &parser.MethodList, &parser.EventList, &parser.ActionItemList,
        &parser.UnitClassList, &parser.UnitRoutineList}) {
    list->Add("left over");
  }
  parser.UnitName = "Previous";
  platform::StringList lines;
  lines.SetText("unit U;\r\n");
  EXPECT_EQ(parser.GenerateHelp(lines), "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The \"ini_Parmeters\" property must be assigned");
  EXPECT_EQ(ui.messages[0].caption, "Help_Parser Error");
  EXPECT_EQ(ui.messages[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(ui.messages[0].buttons, platform::MsgButtons::Ok);
  EXPECT_TRUE(parser.PropertyList.Empty());
  EXPECT_TRUE(parser.MethodList.Empty());
  EXPECT_TRUE(parser.EventList.Empty());
  EXPECT_TRUE(parser.UnitClassList.Empty());
  EXPECT_TRUE(parser.UnitRoutineList.Empty());
  EXPECT_EQ(parser.ActionItemList.Count(), 1u);  // not emptied here: nothing fills it
  EXPECT_EQ(parser.UnitName, "Previous");
}

}  // namespace

namespace {

TEST_F(Templates, EachGenerationStartsWithEmptyLists) {
  WriteTemplates("");
  UseSettings("", "pme_Item=%Value\r\n");
  platform::StringList first;
  first.SetText(
      "unit A;\r\nTA = class\r\nprocedure P;\r\nprocedure Q;\r\nfunction F: Integer;\r\n"
      "procedure Open(\r\n");
  platform::StringList second;
  second.SetText("unit B;\r\nimplementation\r\n");
  // A declaration left open stops the generation with the lists filled.
  EXPECT_THROW(parser.GenerateHelp(first), DeclarationNotClosedError);
  EXPECT_EQ(parser.UnitClassList.Count(), 1u);
  EXPECT_EQ(parser.MethodList.Count(), 3u);
  // The Header template has no "%Unit" and is used unchanged.
  EXPECT_DOC_EQ(
      "Header\r\nUnit_pme_header_C\r\n{\r\n\\par\r\n\\par}\r\n"
      "Unit_pme_header_R\r\n{\r\n\\par\r\n\\par}\r\n}",
      parser.GenerateHelp(second));
  EXPECT_TRUE(parser.MethodList.Empty());
  EXPECT_EQ(parser.UnitName, "B");
}

// The answers of the settings (template names, options, [types]) are kept from one generation
// to the next only while the settings stay as they were: a reload of an edited file, a write,
// another settings object and another base folder are each seen by the next generation.
TEST_F(Templates, SettingsChangedBetweenGenerationsAreSeenByTheNext) {
  WriteTemplates("");
  WriteTemplates("base/");
  dir.Write("UnitMethod.rtf", "<xFull_Property>\n");
  dir.Write("u_Example.rtf", "(example xx)\n");
  dir.Write("Other.rtf", "Other header\n");
  dir.Write("base/Header.rtf", "Base header\n");
  dir.Write("base/Other.rtf", "Base other\n");
  const std::string types =
      "type=[%1>%2]\r\n[options]\r\nExamples=yes\r\nMark_Abstract=yes\r\n[types]\r\nTColor=";
  UseSettings("", types + "old\r\n");
  std::string other_text = "[options]\r\nExamples=no\r\n[templates]\r\nDirectory=base\r\n";
  for (const char* key : kKeys) other_text += std::string(key) + "=" + key + ".rtf\r\n";
  TqvINI_File other(nullptr);
  other.SetFilename(dir.Write("Other.ini", other_text));
  other.LoadFile();
  const std::string unit = "unit U;\ninterface\nprocedure Paint(C: TColor);\nimplementation\n";
  struct Step {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> held;    // pieces of the document
    std::vector<std::string> absent;  // pieces it must not hold
  };
  const Step steps[] = {
      {"first", [] {}, {"Header\r\n", "<Paint(C: [TColor>old]);>", "(example Paint)"}, {}},
      {"file edited and loaded again",
       [&] { UseSettings("", types + "file\r\n"); },
       {"<Paint(C: [TColor>file]);>"},
       {"[TColor>old]"}},
      {"[types] written", [&] { ini.WriteString("types", "TColor", "new"); }, {"[TColor>new]"}, {}},
      {"[options] written",
       [&] { ini.WriteString("options", "Examples", "no"); },
       {"<Paint(C: [TColor>new]);>"},
       {"(example"}},
      {"template name written",
       [&] { ini.WriteString("templates", "Header", "Other.rtf"); },
       {"Other header\r\n"},
       {}},
      {"base folder", [&] { parser.SetBaseFolder(dir.File("base")); }, {"Base other\r\n"}, {}},
      {"another settings object",
       [&] {
         parser.SetBaseFolder(dir.Path());
         parser.ini_Parmeters = &other;
       },
       {"Base header\r\n", "UnitMethod\r\n"},
       {"(example", "TColor>"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    const std::string document = parser.GenerateHelpFromSource(unit);
    for (const std::string& piece : step.held)
      EXPECT_NE(document.find(piece), std::string::npos) << piece;
    for (const std::string& piece : step.absent)
      EXPECT_EQ(document.find(piece), std::string::npos) << piece;
  }
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace

namespace {

// File functions that give every file the stamp set here (with its real size) and count the
// reads of files.
class StampedFiles : public platform::OsFileSystem {
 public:
  std::optional<platform::FileStamp> Stamp(const std::string& path) override {
    const std::optional<platform::FileStamp> real = platform::OsFileSystem::Stamp(path);
    if (!stamp || !real) return std::nullopt;
    platform::FileStamp s = *stamp;
    s.size = path == large ? 16u * 1024 * 1024 + 1 : real->size;
    stamped.insert(platform::paths::ExtractFileName(path));
    return s;
  }
  std::string ReadFile(const std::string& path) override {
    ++reads;
    return OsFileSystem::ReadFile(path);
  }

  std::optional<platform::FileStamp> stamp;
  std::string large;  // the stamp of this file says it is one byte over the limit
  int reads = 0;
  std::set<std::string> stamped;  // the names of the files whose stamp was asked for
};

// A stamp whose times lie the given number of seconds back.
platform::FileStamp StampOfAge(double seconds) {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  platform::FileStamp stamp;
  stamp.device = 7;
  stamp.inode = 42;
  stamp.modified_ns = stamp.changed_ns = now - static_cast<std::int64_t>(seconds * 1e9);
  return stamp;
}

TEST_F(Templates, AreReadAgainOnlyWhenTheirFileChanged) {
  WriteTemplates("");
  UseSettings("");
  StampedFiles files;
  platform::ScopedFileSystem scoped_files(files);
  const int all = static_cast<int>(std::size(kKeys));

  files.stamp = StampOfAge(60);
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(files.reads, all);
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(files.reads, all) << "unchanged files are not read again";

  // Each part of the stamp counts: a changed one makes every file read again.
  const std::function<void(platform::FileStamp&)> changes[] = {
      [](platform::FileStamp& s) { ++s.device; },
      [](platform::FileStamp& s) { ++s.inode; },
      [](platform::FileStamp& s) { ++s.modified_ns; },
      [](platform::FileStamp& s) { ++s.changed_ns; },
  };
  int expected = all;
  char mark = 'A';  // a text of the same size every time
  for (const auto& change : changes) {
    change(*files.stamp);
    dir.Write("Header.rtf", std::string("{\\rtf1 changed ") + mark + "\n");
    ASSERT_TRUE(parser.LoadTemplates());
    expected += all;
    EXPECT_EQ(files.reads, expected);
    EXPECT_EQ(parser.HeaderTemplate, std::string("{\\rtf1 changed ") + mark + "\r\n");
    ++mark;
  }
  // The size too (the real one: the file grew).
  dir.Write("Header.rtf", "{\\rtf1 longer than before\n");
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(parser.HeaderTemplate, "{\\rtf1 longer than before\r\n");

  // Files younger than two seconds when read are read at every generation.
  files.stamp = StampOfAge(1.5);
  files.reads = 0;
  ASSERT_TRUE(parser.LoadTemplates());
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(files.reads, 2 * all);
  // As are files whose times lie in the future, and files without a stamp.
  for (const std::optional<platform::FileStamp>& stamp :
       {std::optional(StampOfAge(-60)), std::optional<platform::FileStamp>()}) {
    files.stamp = stamp;
    files.reads = 0;
    ASSERT_TRUE(parser.LoadTemplates());
    ASSERT_TRUE(parser.LoadTemplates());
    EXPECT_EQ(files.reads, 2 * all);
  }
  EXPECT_TRUE(ui.messages.empty());
}

// In a generation a template kept from an earlier read is looked at when its fill first comes:
// a unit without classes does not look at the class templates, a changed template is read
// again before its first fill, and one that cannot be read any more fails the generation.
TEST_F(Templates, AGenerationLooksAtTheTemplatesItFills) {
  WriteTemplates("");
  UseSettings("");
  StampedFiles files;
  files.stamp = StampOfAge(60);
  platform::ScopedFileSystem scoped_files(files);
  const std::string routines = "unit R;\ninterface\nprocedure Paint;\nimplementation\n";
  const std::string classes = "unit C;\ninterface\nTA = class\nprocedure P;\nend;\n";
  ASSERT_FALSE(parser.GenerateHelpFromSource(routines).empty());
  EXPECT_EQ(files.stamped.size(), std::size(kKeys));

  files.stamped.clear();
  ASSERT_FALSE(parser.GenerateHelpFromSource(routines).empty());
  EXPECT_EQ(files.stamped,
            (std::set<std::string>{"Header.rtf", "UnitMethod.rtf", "u_Example.rtf",
                                   "Unit_pme_header_C.rtf", "Unit_pme_header_R.rtf"}));
  files.stamped.clear();
  ASSERT_FALSE(parser.GenerateHelpFromSource(classes).empty());
  EXPECT_EQ(
      files.stamped,
      (std::set<std::string>{"Header.rtf", "Classes.rtf", "ClassMethod.rtf", "c_Example.rtf",
                             "pme_header.rtf", "Unit_pme_header_C.rtf", "Unit_pme_header_R.rtf"}));

  dir.Write("ClassMethod.rtf", "Changed method\n");
  ++files.stamp->modified_ns;
  EXPECT_NE(parser.GenerateHelpFromSource(classes).find("Changed method\r\n"), std::string::npos);
  EXPECT_EQ(parser.ClassMethodTemplate, "Changed method\r\n");

  std::remove(dir.File("pme_header.rtf").c_str());
  EXPECT_TRUE(parser.GenerateHelpFromSource(classes).empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "File Not Found");
  EXPECT_NE(ui.messages[0].text.find("\"pme_header\""), std::string::npos);
}

// The plans of the templates are kept from generation to generation; a template changed in
// between is planned anew: its placeholders, its description mark and its footnotes.
TEST_F(Templates, AChangedTemplateIsPlannedAnewByTheNextGeneration) {
  WriteTemplates("");
  UseSettings("");
  const std::string unit =
      "unit R;\ninterface\nprocedure Paint; overload;\nprocedure Paint(X: Integer); overload;\n"
      "implementation\n";
  dir.Write("UnitMethod.rtf", "<xx>\n%Description none\n");
  const std::string before = parser.GenerateHelpFromSource(unit);
  EXPECT_NE(before.find("<Paint>\r\nnone\r\n"), std::string::npos) << before;

  dir.Write("UnitMethod.rtf", "#{\\footnote B_xx}[xFull_Property]\n%Description other\n");
  const std::string after = parser.GenerateHelpFromSource(unit);
  EXPECT_NE(after.find("#{\\footnote B_Paint}[Paint; overload;]\r\nother\r\n"), std::string::npos)
      << after;
  EXPECT_NE(after.find("#{\\footnote B_Paint_2}"), std::string::npos) << after;
  EXPECT_EQ(after.find("none"), std::string::npos);

  // Two footnotes of one template that give the same id: the second is made unique too.
  dir.Write("UnitMethod.rtf", "#{\\footnote xx}#{\\footnote xx}\n");
  const std::string twice = parser.GenerateHelpFromSource(unit);
  EXPECT_NE(twice.find("#{\\footnote Paint}#{\\footnote Paint_2}\r\n"), std::string::npos) << twice;
}

// Examples switched off between two generations: the same template is filled with another list
// of placeholders, and the text of its description mark still gets the right values.
TEST_F(Templates, APlanKeptFromAnEarlierGenerationFitsThePlaceholdersOfThisOne) {
  WriteTemplates("");
  dir.Write("UnitMethod.rtf", "<xx>\n%Description Describe the xMethodType here.\n");
  const std::string unit = "unit R;\ninterface\nprocedure Paint;\nimplementation\n";
  for (const char* examples : {"yes", "no", "yes"}) {
    SCOPED_TRACE(examples);
    UseSettings("", std::string("[options]\r\nExamples=") + examples + "\r\n");
    const std::string document = parser.GenerateHelpFromSource(unit);
    EXPECT_NE(document.find("<Paint>\r\nDescribe the method here.\r\n"), std::string::npos)
        << document;
  }
}

TEST_F(Templates, AFileThatCannotBeReadAnyMoreIsNotTakenFromWhatWasRead) {
  WriteTemplates("");
  UseSettings("");
  StampedFiles files;
  files.stamp = StampOfAge(60);
  platform::ScopedFileSystem scoped_files(files);
  ASSERT_TRUE(parser.LoadTemplates());
  std::remove(dir.File("ClassMethod.rtf").c_str());
  EXPECT_FALSE(parser.LoadTemplates());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "File Not Found");
}

TEST_F(Templates, AFileOverSixteenMegabytesIsRefused) {
  constexpr std::uint64_t kLimit = 16u * 1024 * 1024;
  WriteTemplates("");
  UseSettings("");
  const std::string too_large = "The \"UnitMethod\" template is too large\r\n  " +
                                dir.File("UnitMethod.rtf") +
                                "\r\nA template file may hold at most 16 MB.";
  // Without a stamp the bytes read count; with one its size does, before anything is read.
  dir.Write("UnitMethod.rtf", std::string(kLimit, 'x'));
  ASSERT_TRUE(parser.LoadTemplates());
  EXPECT_EQ(parser.UnitMethodTemplate.size(), kLimit + 2);
  dir.Write("UnitMethod.rtf", std::string(kLimit + 1, 'x'));
  EXPECT_FALSE(parser.LoadTemplates());

  StampedFiles files;
  files.stamp = StampOfAge(60);
  files.large = dir.File("UnitMethod.rtf");
  dir.Write("UnitMethod.rtf", "small\n");
  {
    platform::ScopedFileSystem scoped_files(files);
    EXPECT_FALSE(parser.LoadTemplates());
  }
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& message : ui.messages) {
    EXPECT_EQ(message.text, too_large);
    EXPECT_EQ(message.caption, "Template Too Large");
    EXPECT_EQ(message.icon, platform::MsgIcon::Error);
  }
  // The files before the refused one were read, the ones after it not.
  EXPECT_EQ(parser.ClassesTemplate, "Classes\r\n");
  EXPECT_EQ(files.reads, 1);
}

}  // namespace
