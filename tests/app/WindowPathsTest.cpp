// The window's help documents, the dialog filters and the decoding of the plain view.
#include <gtest/gtest.h>

#include "app/QtUserInterface.h"
#include "app/TextDecoding.h"
#include "app/WindowPaths.h"

using namespace scrivet::app;
using scrivet::rtfview::DecodeDocumentText;

namespace {

// Each setting goes through HelpDocumentFor together with the program's folder. An empty or blank
// setting gives no document. Text with a URL scheme and an absolute path come back unchanged, and
// a relative path is joined to the folder with its backslashes turned round, so "docs\\guide.html"
// ends as "/opt/scrivet/docs/guide.html".
TEST(HelpDocument, WhatReachesTheOpener) {
  const std::string program = "/opt/scrivet/";
  // Longer than the 260 characters of the classic Windows path limit, so a path cut to such a
  // buffer would fail the comparison.
  const std::string long_name(400, 'x');
  struct Case {
    std::string setting;
    std::optional<std::string> document;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"http://example.org/help?a=1", "http://example.org/help?a=1"},
      {"https://example.org/", "https://example.org/"},
      {"file:///usr/share/doc/x.html", "file:///usr/share/doc/x.html"},
      {"mailto:help@example.org", "mailto:help@example.org"},
      {"/usr/share/doc/guide.html", "/usr/share/doc/guide.html"},
      {"guide.html", "/opt/scrivet/guide.html"},
      {"docs\\guide.html", "/opt/scrivet/docs/guide.html"},
      {"help/" + long_name + ".html", "/opt/scrivet/help/" + long_name + ".html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(HelpDocumentFor(c.setting, program), c.document);
  }
  // A single letter before the colon is a drive, not a scheme, while a hyphen inside a scheme is
  // allowed.
  EXPECT_FALSE(HasUrlScheme("C:\\help\\x.chm"));
  EXPECT_FALSE(HasUrlScheme("guide.html"));
  EXPECT_TRUE(HasUrlScheme("ms-its:x.chm"));
}

TEST(DialogFilters, PairsBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // "*.*" would hide files without a dot (Makefile) on POSIX.
#ifdef _WIN32
  const QString all = "All Files (*.*)";
#else
  const QString all = "All Files (*)";
#endif
  // Labels and pattern lists alternate between bars, and the semicolons of a list become spaces.
  // The empty filter expects "(*)" on both platforms, so its row does not use all.
  const Case cases[] = {
      // A label that already shows its patterns shows them once.
      {"pas Files (*.pas)|*.pas", {"pas Files (*.pas)"}},
      {"All Files (*.*)|*.*", {all}},
      // A label whose brackets hold something else gets the patterns after it.
      {"Delphi text (pas dfm dpr)|*.pas;*.dfm;*.dpr|All Files (*.*)|*.*",
       {"Delphi text (pas dfm dpr) (*.pas *.dfm *.dpr)", all}},
      {"pas Files|*.pas;*.pp", {"pas Files (*.pas *.pp)"}},
      {"Text|*.txt; *.log", {"Text (*.txt *.log)"}},
      {"", {"All Files (*)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(QtNameFilters(c.filter), c.expected);
  }
}

TEST(PlainView, DecodesWindows1252OrValidUtf8) {
  struct Case {
    std::string bytes;
    QString text;
  };
  // The choice is made for the text as a whole: the lone E9 in the fourth row makes it invalid
  // UTF-8, so C3 A9 before it also becomes two characters. Byte 80 is the euro sign in
  // Windows-1252 but a control character in Latin-1.
  const Case cases[] = {
      {"plain {\\rtf1}", "plain {\\rtf1}"},
      {"caf\xE9 \x80", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")},
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"\xC3\xA9 and \xE9", QString::fromUtf8("\xC3\x83\xC2\xA9 and \xC3\xA9")},
      {"\xED\xA0\x80", QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC")},  // a surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DecodeDocumentText(c.bytes), c.text);
  }
}

}  // namespace
