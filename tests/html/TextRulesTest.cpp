// The text rules of the site: escaping, topic file names and the ALink macro's keywords.

#include <gtest/gtest.h>

#include "html/HtmlText.h"
#include "html/PageRenderer.h"
#include "html/TopicFileNames.h"
#include "rtf/Links.h"

namespace {

using scrivet::html::Escape;
using scrivet::rtf::ALinkKeywords;

// The name ends up in the test's own name through the lambda at the foot of the suite, so it must
// be unique there and made of letters and digits. The text is a C string, which ends at its first
// NUL, so a NUL byte cannot be put to the test this way.
struct EscapeCase {
  const char* name;
  const char* text;
  const char* escaped;
};

class EscapeTest : public testing::TestWithParam<EscapeCase> {};

// Every file of the site is ASCII: what is not becomes a character reference.
TEST_P(EscapeTest, QuotesMarkupAndReplacesWhatHtmlForbids) {
  EXPECT_EQ(Escape(GetParam().text), GetParam().escaped);
}

// References are decimal code points: the bytes C3 BC are U+00FC and give 252, and the four bytes
// F0 9F 98 80 give one reference, 128512, not one for each half of a surrogate pair. Literals are
// split where a hex escape meets a letter such as e or b, which the escape would otherwise swallow
// as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTest,
    testing::Values(EscapeCase{"Markup", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
                    EscapeCase{"Latin1",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e \xE2\x82\xAC",
                               "Gr&#252;&#223;e &#8364;"},
                    EscapeCase{"OutsideTheBasicPlane", "\xD0\x9F\xF0\x9F\x98\x80",
                               "&#1055;&#128512;"},
                    EscapeCase{"TabAndLineFeed", "tab\tline\n", "tab\tline\n"},
                    // Control codes, C1 controls and broken UTF-8 (a lone continuation byte, a
                    // cut sequence, an encoded surrogate) become U+FFFD.
                    EscapeCase{"ControlCodes",
                               "a\x01"
                               "b\x7F",
                               "a&#65533;b&#65533;"},
                    EscapeCase{"C1Control", "\xC2\x85", "&#65533;"},
                    EscapeCase{"BrokenSequences", "\x80x\xC3", "&#65533;x&#65533;"},
                    EscapeCase{"EncodedSurrogate", "\xED\xA0\x80", "&#65533;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CssStringTest, FontNamesCannotLeaveTheirStringOrAttribute) {
  EXPECT_EQ(scrivet::html::CssString("Courier New"), "'Courier New'");
  // Quotes, the semicolon, angle brackets and the backslash are dropped; the brace may stay, as it
  // means nothing inside a quoted CSS string.
  EXPECT_EQ(scrivet::html::CssString("a';}\"<x>\\"), "'a}x'");
  // A character beyond ASCII becomes a CSS hex escape, here U+00FC and U+041F. The blank after it
  // belongs to the escape and ends it, so a following letter or digit is not read as part of the
  // number.
  EXPECT_EQ(scrivet::html::CssString("Gr\xC3\xBC\xD0\x9F"), "'Gr\\FC \\41F '");
}

TEST(BitmapMeaningTest, TheFileNameInWords) {
  using scrivet::html::BitmapMeaning;
  EXPECT_EQ(BitmapMeaning("Published.bmp"), "published");
  EXPECT_EQ(BitmapMeaning("ReadOnly.bmp"), "read only");
  // Folders go with either separator and the extension in any letter case. An underscore becomes a
  // blank, and a capital after a small letter or a digit starts a new word, hence "method2 x".
  EXPECT_EQ(BitmapMeaning("..\\icons/Class_Method2X.BMP"), "class method2 x");
  // A run of capitals stays one word.
  EXPECT_EQ(BitmapMeaning("ABC"), "abc");
  EXPECT_EQ(BitmapMeaning("C:-x-.bmp"), "x");
}

// The expected name at each position belongs to the id at the same position.
struct NameCase {
  std::string name;
  std::vector<std::string> ids;
  std::vector<std::string> names;
};

class TopicFileNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(TopicFileNamesTest, NamesAreSafeAndDistinct) {
  // One object serves the whole case because it remembers the names it has given out; the order of
  // the ids therefore decides which of them gets a suffix.
  scrivet::html::TopicFileNames names;
  std::vector<std::string> claimed;
  for (const std::string& id : GetParam().ids) claimed.push_back(names.Claim(id));
  EXPECT_EQ(claimed, GetParam().names);
}

// In LetterCase, "ABC" meets "Abc" and takes -2, and "abc" finds both taken and takes -3. A hyphen
// in an id turns into an underscore, so the id "ABC-2" cannot run into a name made by numbering.
// Characters are replaced byte by byte, which is why the two bytes of one umlaut leave two
// underscores, and "CONOUT$" needs no prefix once its dollar sign is gone.
INSTANTIATE_TEST_SUITE_P(
    Ids, TopicFileNamesTest,
    testing::Values(
        NameCase{"Plain",
                 {"TGauge", "TGauge_Paint", "Gauges.Unit"},
                 {"TGauge", "TGauge_Paint", "Gauges.Unit"}},
        // Windows opens these as devices whatever the extension.
        NameCase{"DeviceNames",
                 {"nUL", "con", "COM1", "lpt9.x", "CONOUT$", "Console", "COM10"},
                 {"_nUL", "_con", "_COM1", "_lpt9.x", "CONOUT_", "Console", "COM10"}},
        NameCase{"Characters",
                 {"a<b>", "x/y\\z", ".hidden", "T\xC3\xBC"},
                 {"a_b_", "x_y_z", "_hidden", "T__"}},
        // Letter case does not tell files apart everywhere.
        NameCase{"LetterCase", {"Abc", "ABC", "abc", "ABC-2"}, {"Abc", "ABC-2", "abc-3", "ABC_2"}},
        NameCase{"WithoutId", {"", "", "topic-1"}, {"topic-1", "topic-2", "topic_1"}},
        NameCase{"SuffixAfterDeviceRule", {"nul", "_nul"}, {"_nul", "_nul-2"}},
        NameCase{"Long", {std::string(300, 'x')}, {std::string(200, 'x')}}),
    [](const auto& info) { return info.param.name; });

// No value means that the macro is not an ALink with arguments, which differs from an ALink whose
// list of keywords is empty.
struct ALinkCase {
  const char* name;
  const char* macro;
  std::optional<std::vector<std::string>> keywords;
};

class ALinkKeywordsTest : public testing::TestWithParam<ALinkCase> {};

TEST_P(ALinkKeywordsTest, FirstArgumentSplitAtSemicolons) {
  EXPECT_EQ(ALinkKeywords(GetParam().macro), GetParam().keywords);
}

using Words = std::vector<std::string>;

// The third case opens with a backquote and closes with an apostrophe; its text splits into "a", "
// b", an empty piece and "c", of which the blank is trimmed and the empty piece dropped. A comma
// inside quotes does not end the first argument, and later arguments are ignored.
INSTANTIATE_TEST_SUITE_P(
    Macros, ALinkKeywordsTest,
    testing::Values(
        ALinkCase{"DoubleQuotes", "ALink(\"Gauges__Classes\", 1)", Words{"Gauges__Classes"}},
        ALinkCase{"SingleQuotesAnyCase", "alink('TGauge_Paint_example',1,'','example')",
                  Words{"TGauge_Paint_example"}},
        ALinkCase{"BackquoteAndSemicolons", "ALINK(`a; b;;c', 2)", Words{"a", "b", "c"}},
        ALinkCase{"CommaInsideQuotes", " ALink ( \"x,y\" )", Words{"x,y"}},
        ALinkCase{"Unquoted", "ALink(plain)", Words{"plain"}},
        ALinkCase{"KLink", "KLink(\"x\")", std::nullopt},
        ALinkCase{"LongerName", "ALinkX(\"x\")", std::nullopt},
        ALinkCase{"OtherMacro", "ExecProgram(\"notepad\")", std::nullopt},
        ALinkCase{"NoArguments", "ALink", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
