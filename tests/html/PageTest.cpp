// Topic pages: the RTF formatting carried over, the header band, and where links lead.

#include <gtest/gtest.h>

#include "SiteFixture.h"

namespace {

using html_test::BandOf;
using html_test::BuildSite;
using html_test::Document;
using html_test::MainOf;
using html_test::Topic;

// Builds a site of one topic, whose only id is "T", and returns one of its topic pages. The map's
// operator[] gives an empty string for a path the site lacks, so a wrong file name fails in the
// caller's comparison and not here.
std::string PageOf(const std::string& body, const std::string& file = "T") {
  auto site = BuildSite({Document(Topic("T", "Title", body))});
  return site["topics/" + file + ".html"];
}

TEST(TopicPageTest, WholePage) {
  // The first paragraph has \keepn and so belongs to the band, while the second goes to the main
  // part. \li360 is in twips, 15 to a CSS pixel, which gives the 24px margin; \tab stays a tab
  // character.
  const std::string page = PageOf(
      "\\pard\\keepn\\plain\\f0\\fs28\\b\\cf2 Head & <tail>\\par\n"
      "\\pard\\plain\\f1\\fs20\\li360 x := 1;\\tab y\\par\n");
  // The text is compared whole, so any change to the page's frame has to be repeated here. The
  // topic has no browse footnote, hence both browse links are switched off, and no paragraph shows
  // the title, hence the plain heading ahead of the band's paragraph.
  EXPECT_EQ(page,
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Title</title>\n<link rel=\"stylesheet\" href=\"../scrivet.css\">\n"
            "</head>\n<body>\n"
            "<span id=\"T\"></span>\n"
            "<header class=\"band\">\n"
            "<nav class=\"bar\"><a href=\"../index.html\">Contents</a> "
            "<a href=\"../keywords.html\">Index</a> <span class=\"off\">&lt;&lt; Previous</span> "
            "<span class=\"off\">Next &gt;&gt;</span></nav>\n"
            "<h1 class=\"title\">Title</h1>\n"
            "<p><span class=\"f1 c1\"><b>Head &amp; &lt;tail&gt;</b></span></p>\n"
            "</header>\n<main>\n"
            "<p style=\"margin-left:24px\"><span class=\"f2\">x := 1;\ty</span></p>\n"
            "</main>\n</body>\n</html>\n");
}

// One RTF body with the page and the style rules it must give. Lengths in the bodies are twips and
// sizes half points: \li720 becomes 48px, \fi-360 becomes -24px and \fs21 becomes 10.5pt.
struct FormatCase {
  // Becomes the last part of the test's name through the lambda at the end of the list, so it must
  // be unique and made of letters, digits or underscores.
  const char* name;
  const char* body;
  // The exact content of the main part. None of the bodies uses \keepn, so no paragraph of theirs
  // moves to the band.
  const char* main;
  const char* css;  // the rules of the classes the site's runs use
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, CarriesTheRtfFormatting) {
  // A fresh site for each case, so the class numbers start from 1 and depend on this body alone.
  auto site = BuildSite({Document(Topic("T", "Title", GetParam().body))});
  EXPECT_EQ(MainOf(site["topics/T.html"]), GetParam().main);
  const std::string& css = site["scrivet.css"];
  // Takes everything from the .f1 rule to the end of the stylesheet, so the rules of the run
  // classes must come last in it. Without such a rule, npos + 1 wraps to 0 and the whole
  // stylesheet is compared, which fails the test without an exception.
  EXPECT_EQ(css.substr(css.find("\n.f1 ") + 1), GetParam().css);
}

// The only class rule of a body set in font 0 at \fs20. Bold, italic, underline, strike and raised
// or lowered text become elements around the text, so they add no rule.
constexpr const char* kArial10 = ".f1 { font-family:'Arial',sans-serif;font-size:10pt; }\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, FormatTest,
    testing::Values(
        FormatCase{"BoldItalicUnderline", "\\pard\\plain\\fs20 {\\b\\i\\ul x}\\par\n",
                   "<p><span class=\"f1\"><b><i><u>x</u></i></b></span></p>\n", kArial10},
        FormatCase{"StrikeSuperSub", "\\pard\\plain\\fs20 {\\strike s}{\\super 2}{\\sub i}\\par\n",
                   "<p><span class=\"f1\"><s>s</s></span><span class=\"f1\"><sup>2</sup></span>"
                   "<span class=\"f1\"><sub>i</sub></span></p>\n",
                   kArial10},
        FormatCase{"FontsSizesAndColours",
                   "\\pard\\plain\\fs21\\cf2 n{\\f1\\cf1 m}{\\fs21\\cf2 o}\\par\n",
                   "<p><span class=\"f1 c2\">n</span><span class=\"f2 c1\">m</span>"
                   "<span class=\"f1 c2\">o</span></p>\n",
                   ".f1 { font-family:'Arial',sans-serif;font-size:10.5pt; }\n"
                   ".f2 { font-family:'Courier New',monospace;font-size:10.5pt; }\n"
                   ".c1 { color:#000000; }\n.c2 { color:#000080; }\n"},
        FormatCase{"AutoColourAndUnknownFontLeftOut", "\\pard\\plain\\f7\\fs20\\cf0 n\\par\n",
                   "<p><span class=\"f1\">n</span></p>\n", ".f1 { font-size:10pt; }\n"},
        FormatCase{"IndentsAndAlignment",
                   "\\pard\\plain\\fs20\\li720\\fi-360\\qc c\\par\\pard\\qr r\\par"
                   "\\pard\\qj j\\par\n",
                   "<p style=\"margin-left:48px;text-indent:-24px;text-align:center\"><span "
                   "class=\"f1\">c</span></p>\n"
                   "<p style=\"text-align:right\"><span class=\"f1\">r</span></p>\n"
                   "<p style=\"text-align:justify\"><span class=\"f1\">j</span></p>\n",
                   kArial10},
        FormatCase{"IndentsAndSpacing",
                   "\\pard\\plain\\fs20\\li360\\ri720\\sb120\\sa240 s\\par\\pard\\fs20 p\\par\n",
                   "<p style=\"margin-left:24px;margin-right:48px;margin-top:8px;"
                   "margin-bottom:16px\"><span class=\"f1\">s</span></p>\n"
                   "<p><span class=\"f1\">p</span></p>\n",
                   kArial10},
        // Tabs go to the paragraph's first stop, counted from where its text starts; without
        // a stop the stylesheet's default stops apply.
        FormatCase{"TabStops",
                   "\\pard\\plain\\fs20\\li360\\tx1800\\tx3600 a\\tab b\\par"
                   "\\pard\\fs20\\tx1440 c\\tab d\\par\\pard\\fs20 e\\tab f\\par\n",
                   "<p style=\"margin-left:24px;tab-size:96px\"><span class=\"f1\">a\tb</span>"
                   "</p>\n<p style=\"tab-size:96px\"><span class=\"f1\">c\td</span></p>\n"
                   "<p><span class=\"f1\">e\tf</span></p>\n",
                   kArial10},
        FormatCase{"LineBreakAndEmptyParagraph", "\\pard\\plain\\fs20 a\\line b\\par\\par\n",
                   "<p><span class=\"f1\">a<br>b</span></p>\n<p><br></p>\n", kArial10},
        FormatCase{"HiddenTextAndFootnotesNotShown",
                   "\\pard\\plain\\fs20 a{\\v\\fs30 secret}K{\\footnote k}b\\par\n",
                   "<p><span class=\"f1\">a</span><span class=\"f1\">b</span></p>\n", kArial10},
        FormatCase{"EscapedTextAndUnicode", "\\pard\\plain\\fs20 \\{x\\} \\'fc\\u1055?<\\par\n",
                   "<p><span class=\"f1\">{x} &#252;&#1055;&lt;</span></p>\n", kArial10}),
    [](const auto& info) { return std::string(info.param.name); });

// The title is the page's one <h1>: the band's paragraph that shows it, else put before the band.
TEST(TopicPageTest, TitleIsTheHeading) {
  // The site is a temporary that lives until the end of the return statement; BandOf returns a
  // string of its own, so nothing refers to the site afterwards.
  const auto band_of = [](const std::string& title, const std::string& body) {
    return BandOf(BuildSite({Document(Topic("T", title, body))})["topics/T.html"]);
  };
  // The second band paragraph becomes the heading although it ends in a space and hidden text:
  // neither counts when it is compared with the title. Its run keeps its class and bold inside the
  // <h1>, and the paragraph before it stays an ordinary one.
  EXPECT_EQ(band_of("T \\'fcber class",
                    "\\pard\\keepn\\plain\\fs20 up\\par\\pard\\keepn\\plain\\fs28\\b "
                    "T \\'fcber class {\\v hidden}\\par\\pard body\\par\n"),
            "<p><span class=\"f1\">up</span></p>\n"
            "<h1 class=\"title\"><span class=\"f2\"><b>T &#252;ber class </b></span></h1>\n");
  // The body has no \keepn paragraph, so the band holds the title alone, taken from the footnote
  // and escaped.
  EXPECT_EQ(band_of("T <x>", "\\pard\\plain\\fs20 body\\par\n"),
            "<h1 class=\"title\">T &lt;x&gt;</h1>\n");
}

TEST(TopicPageTest, BandIsTheLeadingKeepnParagraphsOnly) {
  // The paragraph "three" ends the band. "four" has \keepn again but comes after it, so it stays
  // in the main part.
  const std::string page = PageOf(
      "\\pard\\keepn\\plain\\fs20 one\\par\\pard\\keepn two\\par\\pard three\\par"
      "\\pard\\keepn four\\par\n");
  EXPECT_NE(BandOf(page).find("two"), std::string::npos);
  EXPECT_EQ(BandOf(page).find("three"), std::string::npos);
  EXPECT_NE(MainOf(page).find("four"), std::string::npos);
  EXPECT_EQ(MainOf(page).find("one"), std::string::npos);
}

TEST(TopicPageTest, EveryContextStringIsAnAnchor) {
  // The page is named after the first id. The space in the third id becomes an underscore in its
  // anchor, and the anchors keep the order of the footnotes.
  auto site = BuildSite({Document(Topic("First;Second;Odd id", "T", "x\\par"))});
  const std::string& page = site["topics/First.html"];
  EXPECT_NE(page.find("<span id=\"First\"></span><span id=\"Second\"></span>"
                      "<span id=\"Odd_id\"></span>\n"),
            std::string::npos);
}

struct LinkCase {
  const char* name;
  const char* hotspot;  // the RTF of the hotspot in topic "From" of document A
  const char* html;     // what the page of "From" shows for it
};

class LinkTest : public testing::TestWithParam<LinkCase> {};

// Document A: From, Twin (also defined in B), Shared (A keyword "both"), Alone (A keyword
// "one"). Document B: Other (ids Other and Second), Twin, Shared2 (A keyword "both").
TEST_P(LinkTest, LeadsWhereTheHelpReaderGoes) {
  // The hotspot is set at \fs20 in Arial, so a run without other formatting has class f1, which is
  // what SPAN writes.
  const std::string a = Document(
      Topic("From", "From", "\\pard\\plain\\fs20 " + std::string(GetParam().hotspot) + "\\par\n") +
      Topic("Twin", "Twin in A", "t\\par") +
      Topic("Shared", "Shared one", "s\\par", "A{\\footnote both}") +
      Topic("Alone", "Alone", "a\\par", "A{\\footnote one;Solo}"));
  // "Both" differs in case from the keyword "both" in A, yet the two count as one, so the ALink to
  // "both" has two topics. Twin is defined again here to make the choice between the documents
  // matter.
  const std::string b =
      Document(Topic("Other;Second", "Other", "o\\par") + Topic("Twin", "Twin in B", "t\\par") +
               Topic("Shared2", "Shared two", "s\\par", "A{\\footnote Both}"));
  auto site = BuildSite({a, b});
  const std::string main = MainOf(site["topics/From.html"]);
  // The paragraph is compared whole, so text left over from a hidden target or a macro would fail
  // the case.
  const std::string expected = std::string("<p>") + GetParam().html + "</p>\n";
  EXPECT_EQ(main, expected);
}

// Joins adjacent string literals, so the argument must itself be a literal; the result can then be
// stored in the const char* field.
#define SPAN(text) "<span class=\"f1\">" text "</span>"

// Double underline or strike before a hidden target makes a jump, single underline a popup, and
// underline with no target stays formatting. Ids and keywords match in any case, while the tooltip
// keeps the spelling of the source. The first id of a topic needs only its file name, a later one
// adds a fragment: SECOND leads to Other.html#Second. A window suffix and the marks % and * are
// cut from the target. A link drops the colour of its run unless * asks to keep it. Targets that
// lead nowhere in the site become a span that says why.
INSTANTIATE_TEST_SUITE_P(
    Hotspots, LinkTest,
    testing::Values(
        LinkCase{"JumpToAnotherDocument", "{\\uldb go}{\\v other}",
                 "<a class=\"jump\" href=\"Other.html\" title=\"other\">" SPAN("go") "</a>"},
        LinkCase{
            "JumpToASecondId", "{\\strike go}{\\v SECOND}",
            "<a class=\"jump\" href=\"Other.html#Second\" title=\"SECOND\">" SPAN("go") "</a>"},
        LinkCase{"OwnDocumentFirst", "{\\uldb go}{\\v Twin}",
                 "<a class=\"jump\" href=\"Twin.html\" title=\"Twin\">" SPAN("go") "</a>"},
        LinkCase{"PopupWithWindowSuffix", "{\\ul see}{\\v Other>main}",
                 "<a class=\"popup\" href=\"Other.html\" title=\"Other\">" SPAN("see") "</a>"},
        LinkCase{"NoColourAndUnderlineOnly", "{\\uldb a}{\\v %Other}{\\uldb\\cf2 b}{\\v *Other}",
                 "<a class=\"jump plain\" href=\"Other.html\" title=\"Other\">" SPAN(
                     "a") "</a><a class=\"jump uncoloured\" href=\"Other.html\" title=\"Other\">"
                          "<span class=\"f1 c1\">b</span></a>"},
        LinkCase{"LinkColourReplacesTheRunsColour", "{\\uldb\\cf2 go}{\\v Other}",
                 "<a class=\"jump\" href=\"Other.html\" title=\"Other\">" SPAN("go") "</a>"},
        LinkCase{"ALinkToOneTopic", "{\\uldb ex}{\\v !alink('SOLO', 1)}",
                 "<a class=\"jump\" href=\"Alone.html\" title=\"SOLO\">" SPAN("ex") "</a>"},
        LinkCase{"ALinkToSeveralTopics", "{\\uldb all}{\\v !ALink(\"both\", 1)}",
                 "<a class=\"jump\" href=\"../found-1.html\" title=\"both\">" SPAN("all") "</a>"},
        LinkCase{"ALinkToNoTopic", "{\\uldb none}{\\v !ALink(\"nothing;zero\")}",
                 "<span class=\"text-link\" title=\"No topic has the keyword nothing;zero\">" SPAN(
                     "none") "</span>"},
        LinkCase{
            "OtherHelpFile", "{\\uldb TStrings}{\\v TStrings@classes.hlp}",
            "<span class=\"text-link\" title=\"Topic TStrings of the help file classes.hlp\">" SPAN(
                "TStrings") "</span>"},
        LinkCase{"OtherMacro", "{\\uldb run}{\\v !ExecProgram(\"x\")}",
                 "<span class=\"text-link\" title=\"Help macro ExecProgram(&quot;x&quot;)\">" SPAN(
                     "run") "</span>"},
        LinkCase{
            "Dangling", "{\\uldb gone}{\\v Nowhere}",
            "<span class=\"text-link\" title=\"No topic defines Nowhere\">" SPAN("gone") "</span>"},
        LinkCase{"HotspotOfSeveralRuns", "{\\uldb a}{\\uldb\\b b}{\\v Other}",
                 "<a class=\"jump\" href=\"Other.html\" title=\"Other\">" SPAN(
                     "a") "<span class=\"f1\"><b>b</b></span>"
                          "</a>"},
        LinkCase{"UnderlineWithoutTargetIsNoLink", "{\\ul plain}",
                 "<span class=\"f1\"><u>plain</u></span>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
