/*
 * Checks UTF-8 decoding, validation, appending and removal against fixed byte sequences, and the
 * conversion of other code pages to UTF-8. One table drives both DecodeUtf8 and IsValidUtf8, so
 * the two have to agree on what is well formed. The code page test covers the results Ok,
 * Incomplete and Invalid.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePages.h"

using namespace scrivet;

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  size_t length;  // 0: no valid character
  char32_t code;
};

TEST(Utf8, DecodesOnlyShortestFormsOfScalarValues) {
  // Several rejected rows lie right at a limit: C0 AF would be "/" in two bytes, ED A0 80 is D800,
  // and F4 90 80 80 is 110000, one past the highest row.
  const DecodeCase cases[] = {
      {"ascii", "A", 1, U'A'},
      {"two_bytes", "\xc3\xbc", 2, U'\u00fc'},
      {"three_bytes", "\xe2\x82\xac", 3, U'\u20ac'},
      {"four_bytes", "\xf0\x9f\x98\x80", 4, U'\U0001F600'},
      {"highest", "\xf4\x8f\xbf\xbf", 4, U'\U0010FFFF'},
      {"overlong_two", "\xc0\xaf", 0, 0},
      {"overlong_three", "\xe0\x80\xaf", 0, 0},
      {"overlong_four", "\xf0\x80\x80\xaf", 0, 0},
      {"surrogate", "\xed\xa0\x80", 0, 0},
      {"above_10ffff", "\xf4\x90\x80\x80", 0, 0},
      {"lone_continuation", "\x80", 0, 0},
      {"cut_short", "\xe2\x82", 0, 0},
      {"bad_continuation", "\xc3\x28", 0, 0},
      {"latin1_byte", "\xfc", 0, 0},
  };
  for (const DecodeCase& c : cases) {
    char32_t code = 0;
    EXPECT_EQ(c.length, platform::DecodeUtf8(c.bytes, 0, code)) << c.name;
    if (c.length > 0) {
      EXPECT_EQ(c.code, code) << c.name;
    }
    // A row is valid as a whole exactly when its one character uses up the bytes; length 0 never
    // does, since no row is empty.
    EXPECT_EQ(c.length == c.bytes.size(), platform::IsValidUtf8(c.bytes)) << c.name;
  }
  EXPECT_TRUE(platform::IsValidUtf8(""));
  EXPECT_FALSE(
      platform::IsValidUtf8("Gr\xc3\xbc\xc3\x9f"
                            "e \xfc"));
}

TEST(Utf8, WritesAndTakesOffCharacters) {
  std::string out;
  for (char32_t c : {U'A', U'\u00fc', U'\u20ac', U'\U0001F600'}) platform::AppendUtf8(out, c);
  // Neither a surrogate nor a value above 10FFFF has a UTF-8 form, so each is written as U+FFFD
  // and comes off again as one character.
  platform::AppendUtf8(out, 0xD800);
  platform::AppendUtf8(out, 0x110000);
  EXPECT_EQ("A\u00fc\u20ac\U0001F600\ufffd\ufffd", out);
  EXPECT_EQ("\ufffd", platform::PopLastUtf8(out));
  EXPECT_EQ("\ufffd", platform::PopLastUtf8(out));
  EXPECT_EQ("\U0001F600", platform::PopLastUtf8(out));
  EXPECT_EQ("A\u00fc\u20ac", out);
  std::string empty;
  EXPECT_EQ("", platform::PopLastUtf8(empty));
}

TEST(CodePages, ConvertsThroughTheSystem) {
  platform::CodePageConverter cyrillic(1251);
  ASSERT_TRUE(cyrillic.Known());
  std::string utf8;
  EXPECT_EQ(platform::CodePageConverter::Result::Ok, cyrillic.Decode("\xcf\xf0", utf8));
  EXPECT_EQ("\u041f\u0440", utf8);

  platform::CodePageConverter japanese(932);
  ASSERT_TRUE(japanese.Known());
  utf8.clear();
  // In page 932 the byte 82 opens a two-byte character, so alone it is unfinished rather than
  // wrong. The next call passes both bytes, starting over.
  EXPECT_EQ(platform::CodePageConverter::Result::Incomplete, japanese.Decode("\x82", utf8));
  EXPECT_EQ(platform::CodePageConverter::Result::Ok, japanese.Decode("\x82\xa0", utf8));
  EXPECT_EQ("\u3042", utf8);

  platform::CodePageConverter unknown(4242);
  EXPECT_FALSE(unknown.Known());
  EXPECT_EQ(platform::CodePageConverter::Result::Invalid, unknown.Decode("a", utf8));
}

}  // namespace
