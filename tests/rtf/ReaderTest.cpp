/*
 * Feeds RTF strings to the reader and compares the document model that comes back. Three tables,
 * for bodies, footnotes and code pages, state the expected pages as the compact text of
 * DescribePages; the body and code page tables also require an empty problem list. Separate tests
 * look at what that text leaves out: font and colour tables, paragraph formats, line numbers and
 * offsets, and delivery of pages to a callback.
 */
#include "rtf/Reader.h"

#include <gtest/gtest.h>

#include <string>

#include "ModelText.h"

using namespace scrivet;

namespace {

using rtf_test::DescribePages;
using rtf_test::ReadBody;

// One row of the body table. The name also becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct BodyCase {
  const char* name;
  std::string body;  // inside "{\rtf1\ansi " ... "}"
  std::string pages;
};
// Shows a case by its name in test listings.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class ReaderBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(ReaderBodyTest, ReadsTextAndFormatting) {
  rtf::Document document = ReadBody(GetParam().body);
  EXPECT_EQ(GetParam().pages, DescribePages(document));
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(document.problems.empty()) << document.problems.front().message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderBodyTest,
    testing::Values(
        BodyCase{"escapes", R"(a\{b\}c\\d)", R"([a{b}c\d])"},
        BodyCase{"code_page_hex", R"(\'e9\'80\'93\'9f\'a0)", "[\u00e9\u20ac\u201c\u0178\u00a0]"},
        BodyCase{"code_page_raw_bytes", "caf\xe9 \x85", "[caf\u00e9 \u2026]"},
        BodyCase{"undefined_1252_byte", R"(\'81)", "[\u0081]"},
        BodyCase{"raw_tab_kept_control_bytes_dropped",
                 "a\tb\x01"
                 "c",
                 "[a\tbc]"},
        BodyCase{"unicode_with_fallback", R"(\u233?x)", "[\u00e9x]"},
        BodyCase{"unicode_fallback_of_two", R"(\uc2\u8364\'80\'80z)", "[\u20acz]"},
        BodyCase{"unicode_fallback_of_text", R"(\uc3\u8364 EURx)", "[\u20acx]"},
        BodyCase{"unicode_without_fallback", R"(\uc0\u233 x)", "[\u00e9x]"},
        BodyCase{"unicode_negative", R"(\u-3913?)", "[\uf0b7]"},
        BodyCase{"unicode_surrogate_pair", R"(\u-10179?\u-8704?)", "[\U0001F600]"},
        BodyCase{"unicode_lone_surrogate", R"(\u-10179?x)", "[\ufffdx]"},
        BodyCase{"uc_is_group_state", R"({\uc2 \u233 ab}\u233 ab)", "[\u00e9\u00e9b]"},
        BodyCase{"fallback_ends_at_brace", R"({\b\u233}?)", "[b:\u00e9][?]"},
        BodyCase{"nested_groups_restore", R"({\b a{\i b}c}d)", "[b:a][b,i:b][b:c][d]"},
        BodyCase{"plain_resets", R"(\b\i a\plain b)", "[b,i:a][b]"},
        BodyCase{"toggles_off", R"(\b a\b0 b\ul c\ul0 d\uldb e\ulnone f\strike g\strike0 h)",
                 "[b:a][b][ul:c][d][uldb:e][f][strike:g][h]"},
        BodyCase{"underline_kinds_exclude", R"(\uldb a\ul b)", "[uldb:a][ul:b]"},
        BodyCase{"hidden_text", R"(x{\v hidden}y)", "[x][v:hidden][y]"},
        BodyCase{"super_and_sub", R"({\super 2}{\sub 3}{\up6 4}\nosupersub 5)",
                 "[super:2][sub:3][super:4][5]"},
        BodyCase{"font_size_colour", R"(\f1\fs20\cf2 x\fs0 y)", "[f1,fs20,cf2:x][f1,cf2:y]"},
        BodyCase{"starred_destination_skipped", R"(a{\*\bkmkstart x}{\*\unknown {y}}b)", "[ab]"},
        BodyCase{"known_destinations_skipped",
                 R"({\stylesheet{\s0 Normal;}}{\info{\title T}}{\pict\wmetafile8 0a0b}x)", "[x]"},
        BodyCase{"binary_data_skipped", "a{\\pict\\bin4 {}\\}}b", "[ab]"},
        BodyCase{"unknown_words_skipped", R"(a\foo b\zz12 c\chftn d)", "[abcd]"},
        BodyCase{"field_result_shown", R"({\field{\*\fldinst HYPERLINK x}{\fldrslt shown}})",
                 "[shown]"},
        BodyCase{"tab_and_line", R"(a\tab b\line c)", "[a\tb\nc]"},
        BodyCase{"named_characters", R"(\emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\~)",
                 "[\u2014\u2013\u2018\u2019\u201c\u201d\u2022\u00a0]"},
        BodyCase{"line_ends_are_no_text", "a\r\nb\nc\rd", "[abcd]"},
        BodyCase{"paragraphs", R"(a\par b\par\par c)", "[a] | [b] | [] | [c]"},
        BodyCase{"backslash_line_end_is_par", "a\\\r\nb", "[a] | [b]"},
        BodyCase{"topics_split_at_page", R"(a\par\page b\page\page c)",
                 "[a] || [b] || (empty) || [c]"},
        BodyCase{"bitmaps", R"(\{bmc Published.bmp\}x\{bml a.bmp\}\{BMR  b.bmp \})",
                 "[bmc:Published.bmp][x][bml:a.bmp][bmr:b.bmp]"},
        BodyCase{"bitmap_in_formatting_group", R"({\{bmc Published.bmp\}}{\uldb \{bmct go.bmp\}})",
                 "[bmc:Published.bmp][uldb,bmc:go.bmp]"},
        BodyCase{"braces_that_are_no_bitmap", R"(\{ paint it \} \{bmc\} \{bmx a\} \{bmc a)",
                 "[{ paint it } {bmc} {bmx a} {bmc a]"}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(Reader, ReadsFontAndColourTables) {
  // Font 2 stands in the table without a group of its own, and the nested \panose group must not
  // leak into its name. The first colour entry is empty, just a semicolon, and means the automatic
  // colour, so \red0\green0\blue128 has index 1.
  rtf::Document document = rtf::ReadDocument(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier "
      "New;}\\f2\\froman{\\*\\panose 0102}Times;{\\f3 Caf\\'e9\\u8364?;}}"
      "{\\colortbl;\\red0\\green0\\blue128;\\red255\\green0\\blue999;}x\\plain y}");
  // Stops the test here if the count is wrong, since the next lines index into the list.
  ASSERT_EQ(4u, document.fonts.size());
  EXPECT_EQ("Arial", document.fonts[0].name);
  EXPECT_EQ("swiss", document.fonts[0].family);
  EXPECT_EQ("Courier New", document.FindFont(1)->name);
  EXPECT_EQ("Times", document.FindFont(2)->name);
  EXPECT_EQ("Caf\u00e9\u20ac", document.FindFont(3)->name);
  EXPECT_EQ(nullptr, document.FindFont(4));
  ASSERT_EQ(3u, document.colours.size());
  EXPECT_TRUE(document.colours[0].automatic);
  EXPECT_FALSE(document.FindColour(1)->automatic);
  EXPECT_EQ(128, document.FindColour(1)->blue);
  EXPECT_EQ(255, document.FindColour(2)->blue);  // values beyond 255 are clamped
  EXPECT_EQ(nullptr, document.FindColour(3));
  EXPECT_EQ(1, document.default_font);
  // x and y come out as one run because \plain leaves the format as it was.
  EXPECT_EQ("[f1:xy]", DescribePages(document));  // \plain goes back to the default font
}

TEST(Reader, KeepsParagraphFormatting) {
  // The second \pard must undo every setting of the first paragraph, or "body" would inherit the
  // indents and the centring. The final \par closes "body" and does not open a third paragraph.
  rtf::Document document = ReadBody(R"(\pard\keepn\qc\li360\fi-120 head\par\pard body\par)");
  ASSERT_EQ(1u, document.pages.size());
  const auto& paragraphs = document.pages[0].paragraphs;
  ASSERT_EQ(2u, paragraphs.size());
  EXPECT_TRUE(paragraphs[0].format.keep_next);
  EXPECT_EQ(rtf::Alignment::Centre, paragraphs[0].format.alignment);
  EXPECT_EQ(360, paragraphs[0].format.left_indent);
  EXPECT_EQ(-120, paragraphs[0].format.first_indent);
  EXPECT_EQ(rtf::ParagraphFormat{}, paragraphs[1].format);
}

// One row of the footnote table: the body is what stands before the page's text, and an empty mark
// means that no character preceded the footnote.
struct FootnoteCase {
  const char* name;
  std::string body;
  std::string mark;
  std::string text;
};
// Shows a case by its name in test listings.
void PrintTo(const FootnoteCase& c, std::ostream* os) {
  *os << c.name;
}

class ReaderFootnoteTest : public testing::TestWithParam<FootnoteCase> {};

// The mark is the last character before the footnote group and leaves the page's text.
TEST_P(ReaderFootnoteTest, TakesTheMarkBeforeTheGroup) {
  // The appended "Body" has to be all that remains on the page. Had the mark been blanked instead
  // of removed, a run such as "[super:]" would show up here.
  rtf::Document document = ReadBody(GetParam().body + "Body");
  ASSERT_EQ(1u, document.pages.size());
  ASSERT_EQ(1u, document.pages[0].footnotes.size());
  EXPECT_EQ(GetParam().mark, document.pages[0].footnotes[0].mark);
  EXPECT_EQ(GetParam().text, document.pages[0].footnotes[0].text);
  EXPECT_EQ("[Body]", DescribePages(document));
}

// The mark may sit in a group that is already closed, as in {\super #}, or share one with the
// footnote. Inside the footnote a "#" is ordinary text, \chftn adds nothing and \par becomes a
// line feed, so " X\par Y" reads as " X\nY". A footnote within a footnote is dropped without
// cutting off the rest: X and Z join to "XZ". A mark beyond ASCII is one character, though it
// takes two bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Marks, ReaderFootnoteTest,
    testing::Values(
        FootnoteCase{"context", R"(#{\footnote TShape})", "#", "TShape"},
        FootnoteCase{"title", R"(${\footnote TShape class})", "$", "TShape class"},
        FootnoteCase{"keywords", R"(K{\footnote Draw;TShape.Draw})", "K", "Draw;TShape.Draw"},
        FootnoteCase{"a_keywords", R"(A{\footnote TShape_Draw_Example})", "A",
                     "TShape_Draw_Example"},
        FootnoteCase{"browse", R"(+{\footnote Shapes:0020})", "+", "Shapes:0020"},
        FootnoteCase{"macro", R"(!{\footnote CopyTopic()})", "!", "CopyTopic()"},
        FootnoteCase{"build_tag", R"(*{\footnote tag})", "*", "tag"},
        FootnoteCase{"comment", R"(@{\footnote note})", "@", "note"},
        FootnoteCase{"window", R"(>{\footnote main})", ">", "main"},
        FootnoteCase{"mark_in_super_group", R"({\super #}{\footnote {\super #} X})", "#", "# X"},
        FootnoteCase{"mark_and_footnote_in_one_group", R"({\super #{\footnote X}})", "#", "X"},
        FootnoteCase{"footnote_chftn_and_paragraphs",
                     R"(#{\footnote \pard\plain {\super \chftn} X\par Y})", "#", " X\nY"},
        FootnoteCase{"no_mark", R"({\footnote X})", "", "X"},
        FootnoteCase{"non_ascii_mark", R"(\'e9{\footnote X})", "\u00e9", "X"},
        FootnoteCase{"nested_footnote_skipped", R"(#{\footnote X{\footnote Y}Z})", "#", "XZ"}),
    [](const testing::TestParamInfo<FootnoteCase>& info) { return std::string(info.param.name); });

TEST(Reader, FootnotesBelongToTheirPage) {
  // The line end after the last \page is no text and must not start a third page.
  rtf::Document document = ReadBody("#{\\footnote A}\r\na\\page\r\n#{\\footnote B}b\\page\r\n");
  ASSERT_EQ(2u, document.pages.size());
  EXPECT_EQ("A", document.pages[0].footnotes.at(0).text);
  EXPECT_EQ("B", document.pages[1].footnotes.at(0).text);
  EXPECT_TRUE(document.pages[1].ended_by_page);
  EXPECT_EQ(3u, document.pages[1].line);  // where "#" stands
  EXPECT_EQ(3u, document.pages[1].footnotes[0].line);
  // The body starts at 12. The mark, the footnote and a line end take 1 + 13 + 2 bytes, "a\page"
  // and a line end 6 + 2, and the second "#" 1: 12 + 25 = 37.
  EXPECT_EQ(37u, document.pages[1].footnotes[0].offset);  // the footnote's "{"
}

TEST(Reader, GivesPositionsOfRuns) {
  // The line end adds no text, yet it counts as two bytes and one line.
  rtf::Document document = ReadBody("a\r\n{\\uldb Go}{\\v Ctx}");
  const auto& runs = document.pages.at(0).paragraphs.at(0).runs;
  ASSERT_EQ(3u, runs.size());
  EXPECT_EQ(1u, runs[0].line);
  // The length of the prefix that ReadBody puts before the body.
  EXPECT_EQ(12u, runs[0].offset);
  EXPECT_EQ(2u, runs[2].line);
  // A run's offset is that of its first character, not of its group: the group opens at 25, and
  // "{\v " takes four bytes.
  EXPECT_EQ(29u, runs[2].offset);
}

TEST(Reader, HandsPagesToASink) {
  // The \par after the last \page makes a third page that holds just an empty paragraph and that
  // no \page ends.
  const std::string input = "{\\rtf1 #{\\footnote A}a\\page b\\page\\pard\\par}";
  std::vector<rtf::Page> pages;
  rtf::Document streamed =
      rtf::ReadDocument(input, [&](rtf::Page&& page) { pages.push_back(std::move(page)); });
  // Pages given to the callback are not kept in the returned document as well.
  EXPECT_TRUE(streamed.pages.empty());
  rtf::Document whole = rtf::ReadDocument(input);
  ASSERT_EQ(3u, pages.size());
  ASSERT_EQ(whole.pages.size(), pages.size());
  // Both ways of reading must split the input alike; paragraph and footnote counts and the ending
  // flag stand in for a full comparison.
  for (size_t i = 0; i < pages.size(); ++i) {
    ASSERT_EQ(whole.pages[i].paragraphs.size(), pages[i].paragraphs.size());
    EXPECT_EQ(whole.pages[i].footnotes.size(), pages[i].footnotes.size());
    EXPECT_EQ(whole.pages[i].ended_by_page, pages[i].ended_by_page);
  }
}

// Unlike a body case, a row holds the whole document, because the code page is declared in its
// header.
struct CodePageCase {
  const char* name;
  std::string document;
  std::string pages;
};
// Shows a case by its name in test listings.
void PrintTo(const CodePageCase& c, std::ostream* os) {
  *os << c.name;
}

class ReaderCodePageTest : public testing::TestWithParam<CodePageCase> {};

// Bytes are read in the code page the document declares, \uN whatever it declares.
TEST_P(ReaderCodePageTest, DecodesBytesInTheDeclaredCodePage) {
  rtf::Document document = rtf::ReadDocument(GetParam().document);
  EXPECT_EQ(GetParam().pages, DescribePages(document));
  EXPECT_TRUE(document.problems.empty()) << document.problems.front().message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderCodePageTest,
    testing::Values(
        CodePageCase{"cyrillic_1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\u1055?}",
                     "[\u041f\u0440\u041f]"},
        CodePageCase{"central_european_1250", "{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'9a}",
                     "[\u010d\u0161]"},
        CodePageCase{"greek_raw_bytes", "{\\rtf1\\ansi\\ansicpg1253 \xe1\xe2}", "[\u03b1\u03b2]"},
        CodePageCase{"windows_1252", "{\\rtf1\\ansi\\ansicpg1252 \\'80\\'fc}", "[\u20ac\u00fc]"},
        CodePageCase{"ansi_alone_is_1252", "{\\rtf1\\ansi \\'9f}", "[\u0178]"},
        CodePageCase{"mac", "{\\rtf1\\mac \\'8a}", "[\u00e4]"},
        CodePageCase{"pc_437", "{\\rtf1\\pc \\'82}", "[\u00e9]"},
        CodePageCase{"double_byte_pair", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}", "[\u3042x]"},
        CodePageCase{"double_byte_trail_below_128", "{\\rtf1\\ansi\\ansicpg932 \\'83A}",
                     "[\u30a2]"},
        CodePageCase{"lead_byte_without_trail", "{\\rtf1\\ansi\\ansicpg932 \\'82\\par x}",
                     "[\ufffd] | [x]"},
        CodePageCase{"font_names_too", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1 \\'cf;}}\\f1 x}",
                     "[f1:x]"}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

TEST(Reader, ReadsFontNamesInTheCodePage) {
  // One byte of the name is escaped and the other raw; both have to be decoded in the same code
  // page.
  rtf::Document document =
      rtf::ReadDocument("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1 \\'cf\xf0;}}x}");
  ASSERT_NE(nullptr, document.FindFont(1));
  EXPECT_EQ("\u041f\u0440", document.FindFont(1)->name);
}

TEST(Reader, ReadsUnknownCodePagesAsWindows1252WithANote) {
  rtf::Document document = rtf::ReadDocument("{\\rtf1\\ansi\\ansicpg4242 \\'e9}");
  // The declared number is kept even though the bytes are decoded as Windows-1252.
  EXPECT_EQ(4242, document.code_page);
  ASSERT_EQ(1u, document.problems.size());
  // Offset 11 is where \ansicpg begins, right after the eleven bytes of "{\rtf1\ansi".
  EXPECT_EQ((rtf::Finding{rtf::Severity::Note, 1, 11, "code page 4242 is read as Windows-1252"}),
            document.problems[0]);
  EXPECT_EQ("[\u00e9]", DescribePages(document));
  EXPECT_EQ(1251, rtf::ReadDocument("{\\rtf1\\ansi\\ansicpg1251 x}").code_page);
}

}  // namespace
