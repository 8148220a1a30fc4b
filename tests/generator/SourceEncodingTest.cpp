// The text of a unit in the document: which units are read as UTF-8, and how their characters
// are written in the code page that the document declares.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/Rtf_Escape.h"
#include "generator/Source_Lines.h"
#include "platform/StringList.h"

using namespace scrivet;
using namespace scrivet::generator;

namespace {

TEST(SourceEncoding, UnitsReadAsUtf8) {
  struct Case {
    std::string source;
    bool utf8;
  };
  const Case cases[] = {
      {"unit A;\r\n", false},  // ASCII only
      {"unit Gr\xC3\xBC\xC3\x9F"
       "e;\r\n",
       true},                             // valid, with high bytes
      {"\xEF\xBB\xBFunit A;\r\n", true},  // byte order mark, ASCII
      {"\xEF\xBB\xBFunit Gr\xFC\xDF"
       "e;\r\n",
       true},  // byte order mark, invalid bytes
      {"unit Gr\xFC\xDF"
       "e;\r\n",
       false},                                   // Windows-1252 bytes
      {"unit A; \xC3\xBC \xFC\r\n", false},      // valid and invalid together
      {"unit A; \xC3", false},                   // sequence cut at the end
      {"unit A; \xE0\x80\x80", false},           // overlong
      {"unit A; \xED\xA0\x80", false},           // surrogate half
      {"unit A; \xF4\x90\x80\x80", false},       // above U+10FFFF
      {std::string("unit A;\0\xFC", 9), false},  // nothing after a NUL counts
      {std::string("unit A; \xC3\xBC\0\xFC", 12), true},
  };
  for (const Case& c : cases) {
    SourceLines text(c.source);
    EXPECT_EQ(text.Utf8(), c.utf8) << c.source;
    platform::StringList list;
    list.SetText(c.source);
    SourceLines lines(list);
    EXPECT_EQ(lines.Utf8(), c.utf8) << c.source << " (as lines)";
  }
}

TEST(SourceEncoding, TextIsSplitAtEveryLineEndAndStopsAtNul) {
  SourceLines lines(
      std::string_view("\xEF\xBB\xBF"
                       "a\r\nb\rc\n\nd\r\r\ne\0f\ng",
                       22));
  std::string seen;
  std::string_view line;
  while (lines.Next(line)) seen += "[" + std::string(line) + "]";
  EXPECT_EQ(seen, "[a][b][c][][d][][e]");
  EXPECT_EQ(lines.LineNumber(), 7u);
}

TEST(SourceEncoding, DeclaredCodePage) {
  const std::pair<std::string, unsigned> cases[] = {
      {"{\\rtf1\\ansi %Unit", 1252},
      {"{\\rtf1\\ansi\\ansicpg1251\\deff0 %Unit", 1251},
      {"{\\rtf1\\ansicpg932 %Unit", 932},
      {"{\\rtf1\\ansicpg %Unit", 1252},
      {"", 1252},
  };
  for (const auto& [header, code_page] : cases) EXPECT_EQ(DeclaredCodePage(header), code_page);
}

TEST(SourceEncoding, CharactersOfAUtf8UnitInTheDocumentsCodePage) {
  struct Case {
    unsigned code_page;
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {1252, "{a}\\b", "\\{a\\}\\\\b"},
      {1252, "\xC3\xBC", "\\'fc"},               // U+00FC
      {1252, "\xC2\xA0\xC3\xBF", "\\'a0\\'ff"},  // U+00A0, U+00FF
      {1252, "\xE2\x82\xAC", "\\'80"},           // euro sign
      {1252, "\xE2\x80\x9A\xE2\x80\xA6\xC5\xB8", "\\'82\\'85\\'9f"},
      {1252, "\xC2\x80\xC2\x81\xC2\x9F", "\\u128?\\u129?\\u159?"},  // C1 controls
      {1252, "\xD0\x9F", "\\u1055?"},                               // Cyrillic Pe
      {1252, "\xEF\xBF\xBD", "\\u-3?"},                             // U+FFFD as a signed number
      {1252, "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},            // U+1F600, two code units
      {1252, "\xFF\xC3(\xE2\x82", "\\'ff\\'c3(\\'e2\\'82"},         // bytes that are not UTF-8
      {1251, "\xD0\x9F\xD1\x91", "\\'cf\\'b8"},
      {1251, "\xC3\xBC", "\\u252?"},
      {1251, "\xE2\x82\xAC", "\\'88"},
      {1250, "\xC5\x91", "\\'f5"},                     // o with double acute
      {932, "\xC2\xA5", "\\u165?"},                    // yen: 932's 0x5C reads back as a backslash
      {99999, "\xC3\xBC\xD0\x9F", "\\u252?\\u1055?"},  // a code page nobody knows
  };
  for (const Case& c : cases) {
    RtfEscaper escape;
    escape.FromUtf8(c.code_page);
    EXPECT_EQ(escape(c.text), c.escaped) << c.code_page << ": " << c.text;
  }
}

// Text is passed many bytes at a time: each character that matters is found wherever it stands
// within and across those steps, near both ends of a long text.
TEST(SourceEncoding, EveryPositionInALongText) {
  const std::string plain(70, 'x');
  struct Piece {
    std::string text;
    std::string kept;     // escaped, bytes kept
    std::string in_1252;  // escaped, from UTF-8
  };
  const Piece pieces[] = {
      {"\\", "\\\\", "\\\\"},    {"{", "\\{", "\\{"},
      {"}", "\\}", "\\}"},       {"\xC3\xBC", "\xC3\xBC", "\\'fc"},
      {"\xFC", "\xFC", "\\'fc"},
  };
  for (const Piece& piece : pieces) {
    for (size_t at = 0; at <= plain.size(); ++at) {
      const std::string text = plain.substr(0, at) + piece.text + plain.substr(at);
      RtfEscaper escape;
      escape.KeepBytes();
      EXPECT_EQ(escape(text), plain.substr(0, at) + piece.kept + plain.substr(at)) << at;
      escape.FromUtf8(1252);
      EXPECT_EQ(escape(text), plain.substr(0, at) + piece.in_1252 + plain.substr(at)) << at;
      const TextKind kind = piece.text[0] == '\xC3'   ? TextKind::Utf8
                            : piece.text[0] == '\xFC' ? TextKind::Other
                                                      : TextKind::Ascii;
      EXPECT_EQ(KindOfText(text), kind) << at;
    }
  }
  // Every kind of line end at every position, and two of them next to each other.
  for (const std::string end : {"\r", "\n", "\r\n", "\n\r", "\r\r\n", "\n\n"}) {
    for (size_t at = 0; at <= plain.size(); ++at) {
      const std::string text = plain.substr(0, at) + end + plain.substr(at) + end + "y";
      std::vector<std::string> seen;
      SourceLines lines(text);
      std::string_view line;
      while (lines.Next(line)) seen.emplace_back(line);
      EXPECT_EQ(seen, platform::SplitLines(text)) << at;
      EXPECT_EQ(lines.LineNumber(), seen.size());
    }
  }
}

}  // namespace
