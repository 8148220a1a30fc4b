/*
 * Checks how RTF input is cut into tokens. Table cases turn the whole token sequence into one line
 * of text and compare that; the end token only stops the loop and is not shown. The other tests
 * look at single tokens for what the line leaves out, such as line numbers, offsets and the plain
 * flag, and try runs of many lengths with each kind of ending.
 */
#include "rtf/Tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace scrivet;

namespace {

std::string Describe(const rtf::Token& t) {
  switch (t.kind) {
    case rtf::TokenKind::GroupOpen:
      return "{";
    case rtf::TokenKind::GroupClose:
      return "}";
    case rtf::TokenKind::Word:
      // The parameter is shown only if there was one, which keeps \deff0 ("\deff=0") apart from a
      // bare word.
      return "\\" + std::string(t.text) + (t.has_param ? "=" + std::to_string(t.param) : "");
    case rtf::TokenKind::Symbol:
      // Symbol 0 stands for a backslash with nothing after it; it is shown as "sym()" to keep a
      // zero byte out of the string.
      return t.symbol == 0 ? "sym()" : std::string("sym(") + t.symbol + ")";
    case rtf::TokenKind::Hex: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02x", t.byte);
      return std::string("hex(") + hex + ")";
    }
    case rtf::TokenKind::BadHex:
      return "badhex";
    case rtf::TokenKind::Binary:
      return "bin(" + std::string(t.text) + (t.truncated ? ",truncated" : "") + ")";
    case rtf::TokenKind::Text:
      return "text(" + std::string(t.text) + ")";
    case rtf::TokenKind::End:
      return "end";
  }
  // Reached only by a kind that the switch does not list. As there is no default, compilers can
  // warn when a new kind is added.
  return "?";
}

std::string Tokens(std::string_view input) {
  rtf::Tokenizer tokenizer(input);
  std::string out;
  for (rtf::Token t = tokenizer.Next(); t.kind != rtf::TokenKind::End; t = tokenizer.Next()) {
    out += (out.empty() ? "" : " ") + Describe(t);
  }
  return out;
}

struct TokenCase {
  const char* name;
  std::string input;
  std::string tokens;
};
// Shows a case by its name in test listings.
void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << c.name;
}

class TokenizerTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, SplitsInput) {
  EXPECT_EQ(GetParam().tokens, Tokens(GetParam().input));
}

// One space after a word belongs to it, and a second is text. A minus sign counts as a parameter
// only with a digit behind it, so "\li-" is a word and the text "-". Numbers too large stop at
// 2147483647 in either direction. After \bin3 and its space, the next three bytes are data even if
// they are braces or a backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    testing::Values(
        TokenCase{"groups_and_words", R"({\rtf1\ansi\deff0 x})",
                  "{ \\rtf=1 \\ansi \\deff=0 text(x) }"},
        TokenCase{"one_space_eaten", "\\b  bold", "\\b text( bold)"},
        TokenCase{"negative_parameter", "\\u-3913?\\li-", "\\u=-3913 text(?) \\li text(-)"},
        TokenCase{"huge_parameter_saturates", "\\fs99999999999999999999 x",
                  "\\fs=2147483647 text(x)"},
        TokenCase{"huge_negative_parameter", "\\u-99999999999", "\\u=-2147483647"},
        TokenCase{"escapes", R"(\{\}\\\~\-\*)", "sym({) sym(}) sym(\\) sym(~) sym(-) sym(*)"},
        TokenCase{"hex_bytes", R"(\'e9\'C4)", "hex(e9) hex(c4)"},
        TokenCase{"bad_hex", R"(\'g1x)", "badhex text(g1x)"},
        TokenCase{"truncated_hex", R"(a\'e)", "text(a) badhex text(e)"},
        TokenCase{"line_ends_are_no_text", "ab\r\ncd\ref\ngh",
                  "text(ab) text(cd) text(ef) text(gh)"},
        TokenCase{"backslash_line_end_is_par", "a\\\r\nb", "text(a) \\par text(b)"},
        TokenCase{"binary_may_hold_braces", "\\bin3 {}\\x", "bin({}\\) text(x)"},
        TokenCase{"binary_truncated", "\\bin99 ab", "bin(ab,truncated)"},
        TokenCase{"binary_without_length", "\\bin x", "\\bin text(x)"},
        TokenCase{"backslash_at_end", "a\\", "text(a) sym()"}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(TokenizerLines, CountsLfCrLfAndLoneCr) {
  rtf::Tokenizer tokenizer("a\nb\r\nc\rd\\bin2 \r\ne");
  std::vector<std::pair<size_t, size_t>> positions;  // line, offset of each text
  for (rtf::Token t = tokenizer.Next(); t.kind != rtf::TokenKind::End; t = tokenizer.Next()) {
    positions.emplace_back(t.line, t.offset);
  }
  std::vector<std::pair<size_t, size_t>> expected = {{1, 0}, {2, 2}, {3, 5},
                                                     {4, 7}, {4, 8}, {5, 16}};
  EXPECT_EQ(expected, positions);
}

TEST(TokenizerLines, OverlongWordIsReadWhole) {
  // Far longer than any real control word, to show that the name is not cut and that its parameter
  // and delimiter are still recognised.
  std::string name(1000, 'x');
  const std::string input = "\\" + name + "5 y";
  rtf::Tokenizer tokenizer(input);
  rtf::Token t = tokenizer.Next();
  EXPECT_EQ(rtf::TokenKind::Word, t.kind);
  EXPECT_EQ(name.size(), t.text.size());
  EXPECT_EQ(5, t.param);
  EXPECT_EQ("y", tokenizer.Next().text);
}

// Text and words of every length up to past two blocks of sixteen bytes, ending at each of
// their ends and at the end of the input: each is read whole, and a text is plain unless one of
// its bytes is a control character or above 127, wherever that byte stands.
TEST(TokenizerRuns, TextEndsAtEachOfItsEnds) {
  for (size_t length = 1; length <= 40; ++length) {
    for (const std::string end : {"\\", "{", "}", "\r", "\n", ""}) {
      // The value equal to length places no odd byte, which gives the all-plain case.
      for (size_t odd = 0; odd <= length; ++odd) {
        std::string text(length, 'a');
        // The bytes run from 33 to 122, so they are printable ASCII.
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);
        // A backslash or brace in the middle would end the text too early.
        for (char& c : text) {
          if (c == '\\' || c == '{' || c == '}') c = 'x';
        }
        const char strange[] = {'\x01', '\x7f', '\x80', '\xff', '\t'};
        if (odd < length) text[odd] = strange[odd % 5];
        const std::string input = text + end + "tail";
        rtf::Tokenizer tokenizer(input);
        const rtf::Token t = tokenizer.Next();
        ASSERT_EQ(rtf::TokenKind::Text, t.kind) << length << " " << odd;
        // Without an ending, "tail" simply continues the text.
        EXPECT_EQ(end.empty() ? text + "tail" : text, t.text) << length << " " << odd;
        // 0x7f counts as plain, while a tab does not.
        const bool plain = odd == length || strange[odd % 5] == '\x7f';
        EXPECT_EQ(plain, t.plain) << length << " " << odd;
      }
    }
  }
}

TEST(TokenizerRuns, WordEndsAtTheFirstNonLetter) {
  for (size_t length = 1; length <= 40; ++length) {
    std::string name;
    // Alternates the cases, as in "AbCd", so both ranges of letters are tried at each position.
    for (size_t i = 0; i < length; ++i) name += static_cast<char>((i % 2 ? 'a' : 'A') + i % 26);
    // "@", "[", "`" and "{" are the direct neighbours of A, Z, a and z, where a range check that
    // is off by one would fail. 0xC1 is "A" with the top bit set, and the empty string lets the
    // input end with the word.
    for (const std::string after : {"12 x", " x", "@", "[", "`", "{", "-3", "\xc1", ""}) {
      const std::string input = "\\" + name + after;
      rtf::Tokenizer tokenizer(input);
      const rtf::Token t = tokenizer.Next();
      ASSERT_EQ(rtf::TokenKind::Word, t.kind) << input;
      EXPECT_EQ(name, t.text) << input;
    }
  }
}

}  // namespace
