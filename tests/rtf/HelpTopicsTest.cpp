/*
 * Reads RTF help pages into topics and checks what comes out: footnotes sorted by their mark, and
 * links made of hotspot text followed directly by hidden text. Expected values cover the decoded
 * text as well as the source bytes behind it, which a rewriter needs to replace a target or turn a
 * link into plain text. Bytes turns a range back into source text, so the position tests compare
 * readable strings instead of numbers. The last test reads the same sources in full and in two
 * lean modes and demands equal results for the parts each mode is compared on.
 */
#include "rtf/HelpTopics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ModelText.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

using rtf::LinkKind;
using rtf_test::ReadBody;

// For tests that need just the topics. Positions in the result count from the start of the
// document that ReadBody makes, not from the start of the body.
std::vector<rtf::Topic> TopicsOf(const std::string& body) {
  return rtf::ReadTopics(ReadBody(body));
}

// Cases fill the fields by position, so their order matters. The defaults let a case leave out
// file, window and flags; the test compares them all the same, so an unexpected file or flag
// fails.
struct LinkCase {
  const char* name;
  std::string body;
  LinkKind kind;
  std::string hotspot;
  std::string context;
  std::string file = "";
  std::string window = "";
  // Set by a leading "%" in the hidden text, as the next flag is by a leading "*". The prefix
  // itself is not part of the context.
  bool no_colour = false;
  bool underline_only = false;
};
// Shows a case by its name in test listings.
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class HotspotTest : public testing::TestWithParam<LinkCase> {};

// Plain text on both sides shows that a link takes in nothing beyond its own runs. The sizes are
// asserted before indexing, so a missing link ends the test instead of reading past the vector.
TEST_P(HotspotTest, FindsTheLinkAndItsTarget) {
  const LinkCase& c = GetParam();
  std::vector<rtf::Topic> topics = TopicsOf("x " + c.body + " y");
  ASSERT_EQ(1u, topics.size());
  ASSERT_EQ(1u, topics[0].links.size());
  const rtf::Link& link = topics[0].links[0];
  EXPECT_EQ(c.kind, link.kind);
  EXPECT_EQ(c.hotspot, link.hotspot);
  EXPECT_EQ(c.context, link.context);
  EXPECT_EQ(c.file, link.file);
  EXPECT_EQ(c.window, link.window);
  EXPECT_EQ(c.no_colour, link.no_colour);
  EXPECT_EQ(c.underline_only, link.underline_only);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotspotTest,
    testing::Values(
        LinkCase{"jump", R"({\uldb Methods}{\v TShape_Methods})", LinkKind::Jump, "Methods",
                 "TShape_Methods"},
        LinkCase{"jump_by_strike", R"({\strike Go}{\v Target})", LinkKind::Jump, "Go", "Target"},
        LinkCase{"popup", R"({\ul Note}{\v Popup_Note})", LinkKind::Popup, "Note", "Popup_Note"},
        LinkCase{"macro", R"({\uldb Run}{\v !ExecProgram(`x')})", LinkKind::Macro, "Run",
                 "ExecProgram(`x')"},
        LinkCase{
            "example_link_of_the_generator",
            R"({\cs16\uldb\cf11 Example}{\cs18\v\cf5 !alink('TShape_Width_example',1,'','example')})",
            LinkKind::Macro, "Example", "alink('TShape_Width_example',1,'','example')"},
        LinkCase{"other_file", R"({\uldb Other}{\v ctx@other.hlp})", LinkKind::Jump, "Other", "ctx",
                 "other.hlp"},
        LinkCase{"window", R"({\uldb Win}{\v ctx>second})", LinkKind::Jump, "Win", "ctx", "",
                 "second"},
        LinkCase{"file_then_window", R"({\uldb Both}{\v ctx@o.hlp>w})", LinkKind::Jump, "Both",
                 "ctx", "o.hlp", "w"},
        LinkCase{"window_then_file", R"({\uldb Both}{\v ctx>w@o.hlp})", LinkKind::Jump, "Both",
                 "ctx", "o.hlp", "w"},
        LinkCase{"no_colour_prefix", R"({\uldb Plain}{\v %ctx})", LinkKind::Jump, "Plain", "ctx",
                 "", "", true, false},
        LinkCase{"underline_only_prefix", R"({\ul Pop}{\v *ctx})", LinkKind::Popup, "Pop", "ctx",
                 "", "", false, true},
        LinkCase{"bitmap_hotspot", R"({\uldb \{bmc go.bmp\}}{\v ctx})", LinkKind::Jump,
                 "{bmc go.bmp}", "ctx"},
        LinkCase{"hotspot_of_several_runs", R"({\uldb A}{\uldb\i B}{\v ctx})", LinkKind::Jump, "AB",
                 "ctx"},
        LinkCase{"hidden_text_of_several_runs", R"({\uldb A}{\v\cs18 ct}{\v x})", LinkKind::Jump,
                 "A", "ctx"},
        LinkCase{"hidden_inside_the_hotspot_group", R"({\uldb Go{\v Ctx}})", LinkKind::Jump, "Go",
                 "Ctx"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Four ways to miss a link: a plain space in between, text without hotspot formatting, hidden text
// that comes first, and a paragraph break. The topic itself must still exist, as at(0) throws
// otherwise.
TEST(Hotspots, NeedHotspotTextDirectlyBeforeTheHiddenText) {
  EXPECT_TRUE(TopicsOf(R"({\uldb A} {\v ctx})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"(plain{\v ctx})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"({\v ctx}{\uldb A})").at(0).links.empty());
  EXPECT_TRUE(TopicsOf(R"({\uldb A}\par{\v ctx})").at(0).links.empty());
}

TEST(Hotspots, NameTheRunsOfHotspotAndTarget) {
  const rtf::Document document = ReadBody(R"(x {\uldb A}{\uldb\i B}{\v ct}{\v\b x} y)");
  // Copied, because the topics returned by ReadTopics are gone at the end of this statement. The
  // document stays in a variable, since the runs below are referred to in place.
  const rtf::Link link = rtf::ReadTopics(document).at(0).links.at(0);
  const std::vector<rtf::Run>& runs = document.pages.at(0).paragraphs.at(link.paragraph).runs;
  // The end index is one past the last run of the link, so it may equal the number of runs.
  ASSERT_LE(link.end_run, runs.size());
  EXPECT_EQ("A", runs[link.hotspot_run].text);
  // The run ranges are half-open and adjoin: "A" and "B" fill the two before target_run, "ct" and
  // bold "x" the two before end_run.
  EXPECT_EQ(link.hotspot_run + 2, link.target_run);
  EXPECT_EQ("ct", runs[link.target_run].text);
  EXPECT_EQ(link.target_run + 2, link.end_run);
}

TEST(Hotspots, GiveThePositionOfTheTarget) {
  // The body has 15 bytes before "ctx": 2 for the line end, 9 for the hotspot group and 4 for the
  // start of the hidden one. The other 12 of the 27 precede the body. The position is therefore
  // that of the target text, not of the hotspot or the brace.
  rtf::Link link = TopicsOf("\r\n{\\uldb A}{\\v ctx}").at(0).links.at(0);
  EXPECT_EQ(2u, link.line);
  EXPECT_EQ(27u, link.offset);
}

// Blanks around a context string are trimmed, and several # footnotes give several contexts in
// order. K and k share one list, which is split at ";" with empty pieces dropped, so "Draw;
// TShape.Draw;;" adds two keywords. Footnotes marked A go to a list of their own, and those marked
// * and @ turn up in none of the fields compared here.
TEST(Topics, ReadFootnotesByMark) {
  std::vector<rtf::Topic> topics = TopicsOf(
      "#{\\footnote  TShape_Draw }#{\\footnote Second}${\\footnote TShape.Draw method}"
      "K{\\footnote Draw; TShape.Draw;;}k{\\footnote low}A{\\footnote TShape_Draw_Example}"
      "+{\\footnote Shapes:0020}!{\\footnote CopyTopic()}>{\\footnote main}"
      "*{\\footnote tag}@{\\footnote comment}\r\n\\pard text\\par");
  ASSERT_EQ(1u, topics.size());
  const rtf::Topic& topic = topics[0];
  ASSERT_EQ(2u, topic.contexts.size());
  EXPECT_EQ("TShape_Draw", topic.contexts[0].name);
  EXPECT_EQ("Second", topic.contexts[1].name);
  EXPECT_EQ("TShape.Draw method", topic.title);
  EXPECT_EQ((std::vector<std::string>{"Draw", "TShape.Draw", "low"}), topic.keywords);
  EXPECT_EQ((std::vector<std::string>{"TShape_Draw_Example"}), topic.a_keywords);
  EXPECT_EQ("Shapes:0020", topic.browse);
  EXPECT_EQ((std::vector<std::string>{"CopyTopic()"}), topic.entry_macros);
  EXPECT_EQ("main", topic.window);
}

// The body has four pages before its last \page. The second holds just a line end and the third an
// empty paragraph, so neither becomes a topic, but both still count: the topic "Two" has page
// index 3. Its line is 7, where its footnote stands. It is a topic even without a context string.
TEST(Topics, SplitAtPageAndSkipEmptyPages) {
  std::vector<rtf::Topic> topics = TopicsOf(
      "#{\\footnote One}\r\none\\par\r\n\\page\r\n"
      "\\page\r\n\\pard \\par\r\n\\page\r\n"
      "${\\footnote Two}\r\n{\\{bmc Published.bmp\\}}   {\\uldb Width}{\\v TShape_Width}\\par\r\n"
      "\\page\r\n");
  ASSERT_EQ(2u, topics.size());
  EXPECT_EQ("One", topics[0].contexts.at(0).name);
  EXPECT_EQ(0u, topics[0].page);
  EXPECT_EQ(1u, topics[0].line);
  EXPECT_TRUE(topics[1].contexts.empty());
  EXPECT_EQ("Two", topics[1].title);
  EXPECT_EQ(3u, topics[1].page);
  EXPECT_EQ(7u, topics[1].line);
  EXPECT_EQ((std::vector<std::string>{"Published.bmp"}), topics[1].bitmaps);
  EXPECT_EQ("TShape_Width", topics[1].links.at(0).context);
}

}  // namespace

namespace {

// The source bytes a range stands for, or "-" for an empty range.
std::string Bytes(const std::string& source, rtf::SourceRange range) {
  if (range.empty()) return "-";
  // Ranges are half-open byte ranges, so the length is the difference of the two ends.
  return source.substr(range.begin, range.end - range.begin);
}

// Expected values are pieces of raw RTF, with escapes as they are written in the source.
struct PositionCase {
  const char* name;
  std::string body;
  std::string target;
  std::string context;
  std::string groups;  // the hidden groups, joined by " "
  std::string words;   // the hotspot words, joined by "|"
};
// Shows a case by its name in test listings.
void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkPositionTest : public testing::TestWithParam<PositionCase> {};

// What a linker replaces to retarget a link, and removes to make it plain text.
TEST_P(LinkPositionTest, GivesTheBytesOfTargetContextGroupAndWords) {
  const PositionCase& c = GetParam();
  // Built here rather than by ReadBody, because the ranges have to be looked up in the very text
  // that was read.
  const std::string source = "{\\rtf1\\ansi x " + c.body + " y}";
  std::vector<rtf::Topic> topics = rtf::ReadTopics(rtf::ReadDocument(source));
  ASSERT_EQ(1u, topics.size());
  ASSERT_EQ(1u, topics[0].links.size());
  const rtf::Link& link = topics[0].links[0];
  EXPECT_EQ(c.target, Bytes(source, link.target_range));
  EXPECT_EQ(c.context, Bytes(source, link.context_range));
  // The pieces are joined into one string, so the comparison covers their number and order as well
  // as their bytes.
  std::string groups;
  for (const rtf::SourceRange& g : link.hidden_groups)
    groups += (groups.empty() ? "" : " ") + Bytes(source, g);
  EXPECT_EQ(c.groups, groups);
  std::string words;
  for (const rtf::SourceRange& w : link.hotspot_words)
    words += (words.empty() ? "" : "|") + Bytes(source, w);
  EXPECT_EQ(c.words, words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkPositionTest,
    testing::Values(
        PositionCase{"jump", R"({\uldb Go}{\v Ctx})", "Ctx", "Ctx", R"({\v Ctx})", R"(\uldb )"},
        PositionCase{"popup_with_prefix_escapes_and_window", R"({\ul Pop}{\v %Gr\'fc\u1055?n>win})",
                     R"(%Gr\'fc\u1055?n>win)", R"(Gr\'fc\u1055?n)", R"({\v %Gr\'fc\u1055?n>win})",
                     R"(\ul )"},
        PositionCase{"other_file", R"({\strike Go}{\v ctx@other.hlp})", "ctx@other.hlp", "ctx",
                     R"({\v ctx@other.hlp})", R"(\strike )"},
        PositionCase{"macro", R"({\uldb Ex}{\cs18\v\cf5 !alink('a',1)})", "!alink('a',1)",
                     "alink('a',1)", R"({\cs18\v\cf5 !alink('a',1)})", R"(\uldb )"},
        PositionCase{"escaped_brace_in_target", R"({\uldb Go}{\v T\{x\}})", R"(T\{x\})",
                     R"(T\{x\})", R"({\v T\{x\}})", R"(\uldb )"},
        PositionCase{"hotspot_of_two_groups", R"({\uldb A}{\uldb\i B}{\v ctx})", "ctx", "ctx",
                     R"({\v ctx})", R"(\uldb |\uldb)"},
        PositionCase{"hidden_text_of_two_groups", R"({\uldb A}{\v\cs18 ct}{\v x})", R"(ct}{\v x)",
                     R"(ct}{\v x)", R"({\v\cs18 ct} {\v x})", R"(\uldb )"},
        PositionCase{"hidden_inside_the_hotspot_group", R"({\uld Go{\v Ctx}})", "Ctx", "Ctx",
                     R"({\v Ctx})", R"(\uld )"},
        PositionCase{"hidden_without_a_group", R"({\uldb Go}\v ctx\v0)", "ctx", "ctx", "",
                     R"(\uldb )"},
        PositionCase{"empty_context", R"({\uldb Go}{\v @f.hlp})", "@f.hlp", "-", R"({\v @f.hlp})",
                     R"(\uldb )"},
        PositionCase{"surrogate_pair_and_fallback", R"({\uldb Go}{\v a\u-10179?\u-8704?b})",
                     R"(a\u-10179?\u-8704?b)", R"(a\u-10179?\u-8704?b)",
                     R"({\v a\u-10179?\u-8704?b})", R"(\uldb )"}),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(Topics, GiveTheBytesOfEachContextString) {
  // The first footnote has one space that ends the control word and another that is trimmed with
  // the one at the end. The second begins inside a nested group, so its range contains that
  // group's closing brace without the opening one.
  const std::string source =
      "{\\rtf1\\ansi #{\\footnote  TShape_Dr\\'e4w }#{\\footnote \\pard\\plain {\\super #} "
      "T<\\u1055?>\\par}x\\page}";
  std::vector<rtf::Topic> topics = rtf::ReadTopics(rtf::ReadDocument(source));
  ASSERT_EQ(1u, topics.size());
  ASSERT_EQ(2u, topics[0].contexts.size());
  EXPECT_EQ("TShape_Dr\u00e4w", topics[0].contexts[0].name);
  EXPECT_EQ("TShape_Dr\\'e4w", Bytes(source, topics[0].contexts[0].range));
  EXPECT_EQ("# T<\u041f>", topics[0].contexts[1].name);
  EXPECT_EQ("#} T<\\u1055?>", Bytes(source, topics[0].contexts[1].range));
  // The footnote range is the whole group with its braces, but not the "#" before it.
  EXPECT_EQ("{\\footnote  TShape_Dr\\'e4w }", Bytes(source, topics[0].contexts[0].footnote));
  // Each character maps to its own bytes; "\u00e4" is two bytes of UTF-8.
  const rtf::TextOrigin& origin = topics[0].contexts[0].origin;
  // Map takes byte positions in the decoded name. "TShape_Dr" fills 0 to 9, the two bytes of the
  // accented letter 9 to 11 and "w" 11 to 12; the letter leads back to the four bytes \'e4.
  EXPECT_EQ("T", Bytes(source, origin.Map(0, 1)));
  EXPECT_EQ("\\'e4", Bytes(source, origin.Map(9, 11)));
  EXPECT_EQ("w", Bytes(source, origin.Map(11, 12)));
}

TEST(Hotspots, MapEachCharacterOfTheTargetToItsBytes) {
  const std::string source = "{\\rtf1 {\\uldb A}{\\v T\\{\\u1055?}{\\v x}}";
  const rtf::Link link = rtf::ReadTopics(rtf::ReadDocument(source)).at(0).links.at(0);
  ASSERT_EQ("T{\u041fx", link.target);
  const char* expected[] = {"T", "\\{", "\\u1055?", "x"};
  // Boundaries of the four characters in UTF-8, one more than there are characters. The third is
  // two bytes long, hence the step from 2 to 4. The last one comes from the second hidden group,
  // so the map has to carry on across the groups.
  const size_t starts[] = {0, 1, 2, 4, 5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i], Bytes(source, link.target_origin.Map(starts[i], starts[i + 1])));
  }
}

}  // namespace

namespace {

// Read as binary to keep offsets true to the file. A file that cannot be opened gives an empty
// string, which the test that uses this rejects before it compares anything.
std::string FileText(const std::string& relative) {
  std::ifstream in(std::string(SCRIVET_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parts of topics that a lean reading keeps, as one text per topic; with_positions: the
// positions for rewriting too.
std::vector<std::string> LinkParts(const std::string& source, rtf::ReadMode mode,
                                   bool with_positions = false) {
  std::vector<std::string> out;
  // Counts each page the reader hands over, including those that give no topic, as the page index
  // of a topic does.
  size_t page_index = 0;
  rtf::ReadDocument(
      source,
      [&](rtf::Page&& page) {
        std::optional<rtf::Topic> topic = rtf::ReadTopic(page, page_index++);
        if (!topic) return;
        // Line, offset, page and title are compared in each mode, so a lean reading must keep its
        // place in the source even where it leaves text out.
        std::string parts = "@" + std::to_string(topic->line) + ":" +
                            std::to_string(topic->offset) + " p" + std::to_string(topic->page) +
                            " $" + topic->title;
        for (const rtf::ContextDefinition& c : topic->contexts) {
          parts += " #" + c.name + "@" + std::to_string(c.offset);
          if (with_positions) parts += Bytes(source, c.range) + Bytes(source, c.footnote);
        }
        // Keywords, browse sequence, window and bitmaps belong to the comparison with positions;
        // without the flag a difference in them would go unnoticed.
        if (with_positions) {
          for (const std::string& k : topic->keywords) parts += " K" + k;
          for (const std::string& k : topic->a_keywords) parts += " A" + k;
          parts += " +" + topic->browse + " >" + topic->window;
          for (const std::string& b : topic->bitmaps) parts += " {" + b + "}";
        }
        for (const rtf::Link& link : topic->links) {
          // The target goes in as it was read, with prefix, file and window, so a difference in
          // any of these shows.
          parts += " [" + std::to_string(static_cast<int>(link.kind)) + link.hotspot + "->" +
                   link.target + "@" + std::to_string(link.line) + ":" +
                   std::to_string(link.offset) + "]";
          if (!with_positions) continue;
          parts += Bytes(source, link.target_range) + Bytes(source, link.context_range);
          for (const rtf::SourceRange& g : link.hidden_groups) parts += Bytes(source, g);
          for (const rtf::SourceRange& w : link.hotspot_words) parts += Bytes(source, w);
        }
        out.push_back(std::move(parts));
      },
      mode);
  return out;
}

// The check reads lean: it must find the same topics, context strings and links.
TEST(Topics, LeanReadingFindsWhatTheFullReadingFinds) {
  // Many of the written sources turn on footnote marks. A mark such as "#" is ordinary text until
  // the footnote after it claims it, so a reading that skips plain text must still know the last
  // characters before a footnote, even after thousands of others, across formats or from an
  // escape. The rest put bitmap references, page breaks and escapes in places where text dropped
  // too early would change a topic, a link or its neighbours.
  const std::vector<std::string> sources = {
      FileText("tests/rtf/data/Shapes.rtf"),
      FileText("examples/Gauges_gen.rtf"),
      FileText("examples/TextFilters_gen.rtf"),
      "{\\rtf1 plain text only}",
      "{\\rtf1 #{\\footnote A}\\page \\pard\\par\\page text after the last page}",
      "{\\rtf1 {\\uldb A}#{\\footnote x}{\\v ctx}\\par {\\b bold}{\\uldb B}{\\v t}\\par"
      "{\\ul P}\\par{\\v lost} {\\strike S}{\\v\\'e9\\u233?}}",
      "{\\rtf1 {\\uldb A}x#{\\footnote y}{\\v t}\\par {\\uldb B}{\\b x}#{\\footnote y}{\\v u}\\par"
      "#{\\footnote a}${\\footnote b}{\\ul P}\\'e9{\\footnote c}{\\v q}\\par"
      "x##{\\footnote X}{\\footnote Y}\\par {\\uldb A}#{\\footnote X}{\\footnote Y}{\\v t}"
      "#\\page {\\footnote Z}}",
      "{\\rtf1 {\\uldb A}" + std::string(10000, 'x') + "#{\\footnote Z}{\\v t}\\par {\\uldb B}" +
          std::string(9000, 'y') + "\\'e9#{\\footnote Y}" + std::string(5000, 'z') + "{\\v u}}",
      "{\\rtf1 \\{bmc a.bmp\\}\\page {\\uldb \\{bmc go.bmp\\}}{\\v go}\\page $\\'e9{\\footnote T}}",
      "{\\rtf1 x \\{bml a.bmp\\} {\\b \\{bmr b.bmp\\}}{\\uldb G}{\\v g}\\{bmc c.bmp\\}\\par "
      "\\{bm{\\b c} d.bmp\\}\\par {\\i \\{bmc e.bmp\\}#}{\\footnote E}\\{bmc f\\}}",
      "{\\rtf1 {\\ul A}{\\v ct\\'78}\\u233?\\par {\\ul B}{\\v \\u233?}\\par}",
      "{\\rtf1 x#{\\ul #}{\\footnote A}{\\footnote B}\\par {#\\ul#{\\footnote}\\footnote}}",
  };
  for (const std::string& source : sources) {
    ASSERT_FALSE(source.empty());
    // The lean mode is held to the parts without byte ranges, the mode with positions to all of
    // them. The start of the source in the message tells which one failed.
    EXPECT_EQ(LinkParts(source, rtf::ReadMode::Full), LinkParts(source, rtf::ReadMode::Lean))
        << source.substr(0, 60);
    EXPECT_EQ(LinkParts(source, rtf::ReadMode::Full, true),
              LinkParts(source, rtf::ReadMode::LeanWithPositions, true))
        << source.substr(0, 60);
  }
}

}  // namespace
