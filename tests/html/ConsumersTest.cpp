// The site of the shipped examples as its real readers take it: every local link and anchor
// resolves, the HTML Help compiler (chmcmd, Debian's fp-utils) builds the compiled file with
// every page, and a headless browser (chromium) shows the contents, a class page and the
// search filter set from "?q=". The tools must be installed (scripts/install-deps.sh installs
// them): a missing tool fails the test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "TempDir.h"
#include "platform/Utf8.h"
#include "rtf/CodePage.h"

namespace {

namespace fs = std::filesystem;
using scrivet::testing_support::ReadBytes;
using scrivet::testing_support::TempDir;

struct Command {
  int code = -1;
  std::string out;  // standard output and standard error
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

Command RunCommand(const std::string& command_line) {
  Command result;
  FILE* pipe = ::popen((command_line + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The names a CHM holds, one a line, without the lister's banner (which it prints on the other
// stream, in the middle of a line where both go to one pipe).
Command ListChm(const std::string& chm) {
  return RunCommand("(chmls -n list " + Quoted(chm) + " 2>/dev/null)");
}

bool OnPath(const std::string& program) {
  return RunCommand("command -v " + Quoted(program)).code == 0;
}

// The browser from SCRIVET_CHROMIUM, else "chromium" on PATH.
std::string Browser() {
  const char* setting = std::getenv("SCRIVET_CHROMIUM");
  return setting && *setting ? setting : "chromium";
}

// The page as the browser's DOM after its scripts ran. Chromium refuses to start as root
// without --no-sandbox; other users keep the sandbox. No background connections (the machine
// may have no network), and shared memory in files, since containers often have little.
std::string DumpDom(const std::string& url) {
  TempDir profile;
  std::string command = Quoted(Browser()) +
                        " --headless --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --disable-dev-shm-usage"
                        " --user-data-dir=" +
                        Quoted(profile.Path());
  if (::geteuid() == 0) command += " --no-sandbox";
  command += " --dump-dom " + Quoted(url) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string dom;
  if (!pipe) return dom;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, n);
  ::pclose(pipe);
  return dom;
}

// The site of examples/ as one project "examples", made once for all tests.
class ExamplesSiteTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const std::string source = SCRIVET_SOURCE_DIR;
    const Command made = RunCommand(
        Quoted(SCRIVET_GEN_PATH) + " -q --ini " + Quoted(source + "/templates/HelpParse.ini") +
        " --project examples --html " + Quoted(Site()) + " " + Quoted(source + "/examples"));
    made_ = new Command(made);
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete made_;
  }
  void SetUp() override { ASSERT_EQ(made_->code, 0) << made_->out; }

  static std::string Site() { return dir_->Path() + "site"; }
  static std::vector<std::string> ProjectFiles() {
    const std::string project = ReadBytes(Site() + "/examples.hhp");
    std::vector<std::string> files;
    const size_t start = project.find("[FILES]\r\n");
    std::string line;
    for (size_t at = start + 9; at < project.size(); at = project.find("\r\n", at) + 2) {
      files.push_back(project.substr(at, project.find("\r\n", at) - at));
    }
    return files;
  }

  static TempDir* dir_;
  static Command* made_;
};

TempDir* ExamplesSiteTest::dir_ = nullptr;
Command* ExamplesSiteTest::made_ = nullptr;

// Every href and src of every page leads to a file of the site, and every fragment to an id
// of the page it names.
TEST_F(ExamplesSiteTest, EveryLocalLinkAndAnchorResolves) {
  const std::regex reference("(?:href|src)=\"([^\"#]*)(?:#([^\"]*))?\"");
  const std::regex id(" id=\"([^\"]*)\"");
  size_t links = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Site())) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = ReadBytes(entry.path().string());
    // Only the contents page has a script, and it works without it.
    if (entry.path().filename() != "index.html") {
      EXPECT_EQ(page.find("<script"), std::string::npos) << entry.path();
    }
    // One heading, the page's title; images say what they mean, not their file's name.
    EXPECT_NE(page.find("<h1"), std::string::npos) << entry.path();
    EXPECT_EQ(page.find("<h1", page.find("<h1") + 1), std::string::npos) << entry.path();
    EXPECT_EQ(page.find(".bmp\">"), std::string::npos) << entry.path();
    for (std::sregex_iterator it(page.begin(), page.end(), reference), end; it != end; ++it) {
      const std::string file = (*it)[1];
      const std::string fragment = (*it)[2];
      ASSERT_EQ(file.find(':'), std::string::npos) << entry.path() << ": outside resource " << file;
      const fs::path target = file.empty() ? entry.path() : entry.path().parent_path() / file;
      ASSERT_TRUE(fs::is_regular_file(target)) << entry.path() << " links to " << file;
      if (!fragment.empty()) {
        const std::string text = ReadBytes(target.string());
        EXPECT_NE(text.find(" id=\"" + fragment + "\""), std::string::npos)
            << entry.path() << " links to " << file << "#" << fragment;
      }
      ++links;
    }
  }
  EXPECT_GT(links, 100u);
}

TEST_F(ExamplesSiteTest, HtmlHelpCompilerBuildsEveryPage) {
  ASSERT_TRUE(OnPath("chmcmd") && OnPath("chmls"))
      << "chmcmd and chmls (package fp-utils) are missing";
  const Command compiled = RunCommand("cd " + Quoted(Site()) + " && chmcmd examples.hhp");
  ASSERT_EQ(compiled.code, 0) << compiled.out;
  EXPECT_EQ(compiled.out.find("Warning"), std::string::npos) << compiled.out;
  EXPECT_EQ(compiled.out.find("Error"), std::string::npos) << compiled.out;
  const Command listed = ListChm(Site() + "/examples.chm");
  ASSERT_EQ(listed.code, 0) << listed.out;
  const std::vector<std::string> files = ProjectFiles();
  for (const std::string& file : files) {
    EXPECT_NE(listed.out.find("/" + file + "\n"), std::string::npos) << file << " not in the CHM";
  }
  // The project names every file of the site, so the compiler need not scan the pages for
  // more: without the scan it stores the same files.
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(Site())) {
    const std::string name = fs::relative(entry.path(), Site()).generic_string();
    if (entry.is_regular_file() && !name.starts_with("examples.")) on_disk.insert(name);
  }
  EXPECT_EQ(on_disk, std::set<std::string>(files.begin(), files.end()));
  TempDir copy;
  fs::copy(Site(), copy.Path() + "site", fs::copy_options::recursive);
  fs::remove(copy.Path() + "site/examples.chm");
  const Command unscanned =
      RunCommand("cd " + Quoted(copy.Path() + "site") + " && chmcmd --no-html-scan examples.hhp");
  ASSERT_EQ(unscanned.code, 0) << unscanned.out;
  EXPECT_EQ(ListChm(copy.Path() + "site/examples.chm").out, listed.out);
}

TEST_F(ExamplesSiteTest, BrowserSearchesTheTitlesFromTheAddress) {
  ASSERT_TRUE(OnPath(Browser())) << Browser() << " is missing (package chromium)";
  const std::string dom = DumpDom("file://" + Site() + "/index.html?q=TGauge");
  EXPECT_NE(dom.find("<title>examples</title>"), std::string::npos) << dom;
  // The script ran: it made the search box, loaded the search index and shows the titles that
  // have the text in place of the contents, those whose first word it is first.
  EXPECT_NE(dom.find("<form class=\"search\" action=\"index.html\" method=\"get\">"),
            std::string::npos)
      << dom;
  EXPECT_NE(dom.find("<section class=\"results\"><ul><li><a href=\"topics/TGauge.html\">TGauge "
                     "class</a></li>"),
            std::string::npos)
      << dom;
  EXPECT_NE(dom.find("<a href=\"topics/TGauge_PaintFace.html\">TGauge.PaintFace method</a>"),
            std::string::npos);
  EXPECT_EQ(dom.find("TWarehouse class</a>"), std::string::npos);
  EXPECT_NE(dom.find("<section class=\"contents\" hidden=\"\">"), std::string::npos);
  const std::string none = DumpDom("file://" + Site() + "/index.html?q=nothing%20like%20it");
  EXPECT_NE(none.find("<p class=\"no-match\">No entry matches.</p>"), std::string::npos) << none;
}

TEST_F(ExamplesSiteTest, BrowserFoldsTheBooksOfAUnitPage) {
  ASSERT_TRUE(OnPath(Browser())) << Browser() << " is missing (package chromium)";
  const std::string dom = DumpDom("file://" + Site() + "/contents/Gauges__Contents.html");
  EXPECT_NE(dom.find("<h1>Gauges unit</h1>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<li><details><summary><span class=\"book\">TGauge class</span></summary>"),
            std::string::npos)
      << dom;
  EXPECT_NE(dom.find("<a href=\"../topics/TGauge.html\">TGauge class</a>"), std::string::npos);
}

TEST_F(ExamplesSiteTest, BrowserShowsAClassPageWithItsLinks) {
  ASSERT_TRUE(OnPath(Browser())) << Browser() << " is missing (package chromium)";
  const std::string dom = DumpDom("file://" + Site() + "/topics/TGauge.html");
  EXPECT_NE(dom.find("<title>TGauge class</title>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<header class=\"band\">"), std::string::npos);
  EXPECT_NE(dom.find("<a class=\"jump\" href=\"TGauge__Properties.html\""), std::string::npos)
      << dom;
  EXPECT_NE(dom.find("<a class=\"jump\" href=\"Gauges__Contents.html\""), std::string::npos);
  EXPECT_NE(dom.find("<a href=\"../index.html\">Contents</a>"), std::string::npos);
}

// A unit whose names hold characters outside ASCII (Latin, Cyrillic, the euro sign) and a
// generic type.
constexpr const char* kGreetings =
    "unit Greetings;\n\ninterface\n\ntype\n"
    "  TBox<T> = class(TObject)\n  public\n    procedure Put(const Value: T);\n  end;\n\n"
    "  TGr\xC3\xBC\xC3\x9F"
    "e = class\n  public\n    procedure \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82;\n"
    "  end;\n\nprocedure Say\xE2\x82\xAC;\n\nimplementation\n\nend.\n";

// Text as a CHM viewer reads it, in UTF-8: bytes outside ASCII in the file's code page
// (Windows-1252), character references and the entities amp, quot, lt and gt decoded.
std::string ReadAsViewer(const std::string& bytes) {
  std::string out;
  static const std::map<std::string, char> kEntities = {
      {"amp", '&'}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}};
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte >= 0x80) {
      scrivet::platform::AppendUtf8(out, scrivet::rtf::DecodeWindows1252(byte));
      continue;
    }
    const size_t end = bytes[i] == '&' ? bytes.find(';', i) : std::string::npos;
    if (end != std::string::npos && end - i < 10) {
      const std::string name = bytes.substr(i + 1, end - i - 1);
      if (name.size() > 1 && name[0] == '#') {
        scrivet::platform::AppendUtf8(out, static_cast<char32_t>(std::stoul(name.substr(1))));
        i = end;
        continue;
      }
      if (const auto it = kEntities.find(name); it != kEntities.end()) {
        out += it->second;
        i = end;
        continue;
      }
    }
    out += bytes[i];
  }
  return out;
}

// The file `name` of the CHM, as stored in it.
std::string ExtractFromChm(const std::string& chm, const std::string& name, const TempDir& dir) {
  const std::string saved = dir.File("extracted");
  fs::remove(saved);
  RunCommand("(chmls extract " + Quoted(chm) + " " + Quoted(name) + " " + Quoted(saved) +
             " >/dev/null 2>&1)");
  return ReadBytes(saved);
}

// The page that the index item of `name` leads to, from the index text.
std::string LocalOf(const std::string& index, const std::string& name) {
  const std::string item =
      "<param name=\"Name\" value=\"" + name + "\"><param name=\"Local\" value=\"";
  const size_t at = index.find(item);
  if (at == std::string::npos) return "";
  const size_t from = at + item.size();
  return index.substr(from, index.find('"', from) - from);
}

// Every character arrives in the viewer: the pages are ASCII with references, the contents
// and the index in the code page, read here out of the compiled file.
TEST(CompiledTextTest, PagesContentsAndIndexKeepEveryCharacter) {
  ASSERT_TRUE(OnPath("chmcmd") && OnPath("chmls"))
      << "chmcmd and chmls (package fp-utils) are missing";
  TempDir dir;
  dir.Write("units/Greetings.pas", kGreetings);
  const std::string site = dir.Path() + "site";
  const Command made =
      RunCommand(Quoted(SCRIVET_GEN_PATH) + " -q --ini " +
                 Quoted(std::string(SCRIVET_SOURCE_DIR) + "/templates/HelpParse.ini") +
                 " --project greet --html " + Quoted(site) + " " + Quoted(dir.Path() + "units"));
  ASSERT_EQ(made.code, 0) << made.out;
  const Command compiled = RunCommand("cd " + Quoted(site) + " && chmcmd greet.hhp");
  ASSERT_EQ(compiled.code, 0) << compiled.out;
  EXPECT_EQ(compiled.out.find("Warning"), std::string::npos) << compiled.out;
  EXPECT_EQ(compiled.out.find("Error"), std::string::npos) << compiled.out;
  const std::string chm = site + "/greet.chm";

  // One of the viewers drops every entity: what the code page holds, and "<", ">", stand as
  // they are.
  const std::string stored_index = ExtractFromChm(chm, "/greet.hhk", dir);
  EXPECT_NE(stored_index.find("value=\"TGr\xFC\xDF"
                              "e class\""),
            std::string::npos)
      << stored_index;
  EXPECT_NE(stored_index.find("value=\"Say\x80\""), std::string::npos);
  EXPECT_NE(stored_index.find("value=\"TBox<T> class\""), std::string::npos);
  const std::string index = ReadAsViewer(stored_index);
  const std::string contents = ReadAsViewer(ExtractFromChm(chm, "/greet.hhc", dir));
  const std::string class_name =
      "TGr\xC3\xBC\xC3\x9F"
      "e";
  const std::string method = class_name + ".\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  for (const std::string& name : {class_name + " class", method, std::string("Say\xE2\x82\xAC"),
                                  std::string("TBox<T> class")}) {
    EXPECT_FALSE(LocalOf(index, name).empty()) << name << " not in the index:\n" << index;
  }
  EXPECT_NE(contents.find("value=\"" + method + " method\""), std::string::npos) << contents;
  EXPECT_NE(contents.find("value=\"TBox<T> class\""), std::string::npos) << contents;

  for (const auto& [name, title] :
       {std::pair{class_name + " class", class_name + " class"},
        std::pair{method, method + " method"},
        std::pair{std::string("TBox<T> class"), std::string("TBox<T> class")}}) {
    const std::string stored = ExtractFromChm(chm, "/" + LocalOf(index, name), dir);
    ASSERT_FALSE(stored.empty()) << name;
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(),
                            [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        << name << ": the page is not ASCII";
    EXPECT_NE(ReadAsViewer(stored).find("<title>" + title + "</title>"), std::string::npos)
        << ReadAsViewer(stored);
  }
}

}  // namespace
