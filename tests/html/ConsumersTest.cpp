// The site of the shipped examples as its real readers take it: every local link and anchor
// resolves, the HTML Help compiler (chmcmd, Debian's fp-utils) builds the compiled file with
// every page, and a headless browser (chromium) shows the contents, a class page and the
// search filter set from "?q=". The tools must be installed (scripts/install-deps.sh installs
// them): a missing tool fails the test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include "TempDir.h"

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
  const Command listed = RunCommand("chmls list " + Quoted(Site() + "/examples.chm"));
  ASSERT_EQ(listed.code, 0) << listed.out;
  const std::vector<std::string> files = ProjectFiles();
  size_t topics = 0;
  for (const std::string& file : files) {
    EXPECT_NE(listed.out.find(" /" + file + "\n"), std::string::npos) << file << " not in the CHM";
    topics += file.starts_with("topics/");
  }
  EXPECT_EQ(topics, std::distance(fs::directory_iterator(Site() + "/topics"), {}));
}

TEST_F(ExamplesSiteTest, BrowserShowsTheContentsFilteredFromTheAddress) {
  ASSERT_TRUE(OnPath(Browser())) << Browser() << " is missing (package chromium)";
  const std::string dom = DumpDom("file://" + Site() + "/index.html?q=TGauge");
  EXPECT_NE(dom.find("<title>examples</title>"), std::string::npos) << dom;
  // The script ran: the search box shows, entries without the text are hidden, and the
  // keywords that have it show.
  EXPECT_NE(dom.find("<form class=\"search\" action=\"index.html\" method=\"get\">"),
            std::string::npos);
  EXPECT_NE(dom.find("<li><a href=\"topics/TGauge.html\">TGauge class</a></li>"),
            std::string::npos);
  // The books an entry that has the text stands in show, although they do not have it.
  EXPECT_NE(dom.find("<li><span class=\"book\">Gauges unit</span>"), std::string::npos);
  EXPECT_NE(dom.find("<li hidden=\"\"><a href=\"topics/TWarehouse.html\">TWarehouse class</a>"),
            std::string::npos);
  EXPECT_NE(dom.find("<section class=\"keywords\">"), std::string::npos);
  EXPECT_NE(dom.find("<li><a href=\"topics/TGauge.html\">TGauge</a></li>"), std::string::npos);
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

}  // namespace
