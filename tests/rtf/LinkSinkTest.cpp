// The linker reads straight from the reader, without the document model; on every shape of
// body and every document of the tree it must give the topics that ReadTopic makes of a full
// reading, field by field, positions included.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "rtf/LinkSink.h"
#include "rtf/ParagraphRuns.h"

using namespace scrivet;

namespace {

namespace fs = std::filesystem;

// Per topic: page, contexts, links "hotspot>target" with their hidden groups ("g") and hotspot
// words ("w") counted, bitmaps; topics joined by " || ".
std::string Summary(const std::vector<rtf::Topic>& topics) {
  std::string out;
  for (const rtf::Topic& topic : topics) {
    if (!out.empty()) out += " || ";
    out += "p" + std::to_string(topic.page);
    for (const rtf::ContextDefinition& context : topic.contexts) out += " #" + context.name;
    for (const rtf::Link& link : topic.links) {
      out += " " + link.hotspot + ">" + link.target;
      out += " g" + std::to_string(link.hidden_groups.size());
      out += "w" + std::to_string(link.hotspot_words.size());
    }
    for (const std::string& bitmap : topic.bitmaps) out += " B" + bitmap;
  }
  return out;
}

struct Shape {
  const char* name;
  std::string body;
  std::string topics;  // Summary of the topics
};
void PrintTo(const Shape& c, std::ostream* os) {
  *os << c.name;
}

class LinkSinkShapes : public testing::TestWithParam<Shape> {};

TEST_P(LinkSinkShapes, GiveTheTopicsOfTheFullReading) {
  const Shape& c = GetParam();
  const std::string input = "{\\rtf1\\ansi\r\n" + c.body + "\r\n}";
  EXPECT_EQ("", fuzz_checks::CompareLinkTopics(input));
  EXPECT_EQ(c.topics, Summary(rtf::ReadLinkTopics(input)));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, LinkSinkShapes,
    testing::Values(
        Shape{"MarkFromPlainText", "#{\\footnote A}{\\uldb a}{\\v B}\\page", "p0 #A a>B g1w1"},
        Shape{"MarkEmptiesTheHotspot", "{\\uldb #}{\\footnote A}{\\v A}\\page", "p0 #A"},
        // The mark takes the last character of the hidden text and its place with it.
        Shape{"MarkFromHiddenText", "#{\\footnote A}{\\uldb a}{\\v B\\'e9}{\\footnote C}\\page",
              "p0 #A a>B g1w1"},
        Shape{"MarksThroughAHotspotIntoPlainText",
              "x#{\\ul #}{\\footnote A}{\\footnote B}{\\uldb a}{\\v B}\\page", "p0 #A #B a>B g1w1"},
        // With the bold mark gone the plain text before and after it is one run again, and one
        // bitmap reference.
        Shape{"BitmapJoinedAfterAMark", "#{\\footnote A}\\{bmc {\\b #}{\\footnote B}x.bmp\\}",
              "p0 #A #B Bx.bmp"},
        Shape{"BitmapAcrossFormatsIsText", "#{\\footnote A}\\{bmc {\\b x.bmp\\}}", "p0 #A"},
        Shape{"BitmapsInEveryKindOfText",
              "#{\\footnote A}\\{bml a.bmp\\} {\\uldb \\{bmc go.bmp\\}}{\\v go}"
              "{\\v \\{bmr h.bmp\\}}\\par \\{BMCT c.bmp\\}",
              "p0 #A {bmc go.bmp}>go g1w1 Ba.bmp Bgo.bmp Bh.bmp Bc.bmp"},
        Shape{"TargetEndsAtABitmap", "#{\\footnote A}{\\uldb a}{\\v B\\{bmc x.bmp\\}C}\\page",
              "p0 #A a>B g1w1 Bx.bmp"},
        Shape{"TargetOfSeveralRuns", "#{\\footnote A}{\\uldb a}{\\uldb b}{\\v B}{\\v\\b C}\\page",
              "p0 #A ab>BC g2w2"},
        // One hidden group holds two targets; a group inside a target is not counted again;
        // \v without a group of its own gives none.
        Shape{"HiddenGroups",
              "#{\\footnote X}{\\uldb a}{\\v A{\\v0\\uldb b}C}{\\uldb c}{\\v D{\\v E}}"
              "{\\uldb d}\\v F\\v0 .",
              "p0 #X a>A g1w1 b>C g1w1 c>DE g1w1 d>F g0w1"},
        Shape{"FallbackCharactersAndEscapes",
              "#{\\footnote \\uc2\\u228??A\\'41}{\\uldb a}{\\v \\'e4\\u252?b}\\page",
              "p0 #\xC3\xA4"
              "AA a>\xC3\xA4\xC3\xBC"
              "b g1w1"},
        Shape{"EveryFootnote",
              "#{\\footnote  A }${\\footnote T}K{\\footnote k1; k2}A{\\footnote a1}"
              "+{\\footnote b:1}!{\\footnote M()}>{\\footnote w}*{\\footnote other}#{\\footnote }",
              "p0 #A #"},
        Shape{"TargetParts",
              "#{\\footnote A}{\\uldb a}{\\v %ctx@file.hlp>win}{\\ul p}{\\v *pop}"
              "{\\uldb m}{\\v !alink(x)}{\\strike s}{\\v x>w@f}{\\uldb e}{\\v >w}",
              "p0 #A a>%ctx@file.hlp>win g1w1 p>*pop g1w1 m>!alink(x) g1w1 s>x>w@f g1w1 e>>w g1w1"},
        Shape{"PagesWithoutTopics",
              "\\page \\pard\\par\\page #{\\footnote A}\\page {\\uldb  }{\\v  }\\page text",
              "p2 #A || p4"},
        Shape{"LongPlainTextBeforeMarks",
              std::string(9000, 'x') + "##{\\footnote A}{\\footnote B}{\\uldb a}{\\v A}",
              "p0 #A #B a>A g1w1"}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The RTF files of the tree: generated documents (examples, generator and project cases), the
// templates, and the inputs the fuzz target starts from or once broke on.
TEST(LinkSink, GivesTheTopicsOfTheFullReadingForEveryDocumentOfTheTree) {
  std::vector<fs::path> files;
  for (const char* folder :
       {"examples", "templates", "tests/generator/data", "tests/project/data", "tests/rtf/data",
        "tests/fuzz/corpus/rtf", "tests/robustness/regressions/rtf"}) {
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(SCRIVET_SOURCE_DIR) / folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".rtf") {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    EXPECT_EQ("", fuzz_checks::CompareLinkTopics(fuzz_support::ReadBytes(file.string())))
        << file.string();
  }
}

// A run that footnote marks empty takes its places with it, so text added to the run before it
// again lies beside that run's own places only.
TEST(ParagraphRuns, AnEmptiedRunTakesItsPlacesWithIt) {
  rtf::CharFormat hidden;
  hidden.hidden = true;
  rtf::CharFormat bold_hidden = hidden;
  bold_hidden.bold = true;
  rtf::detail::ParagraphRuns runs;
  runs.AddWithPlace("a", hidden, {}, {}, {10, 11}, true);
  runs.AddWithPlace("", bold_hidden, {}, {}, {20, 21}, false);
  runs.AddWithPlace("b", bold_hidden, {}, {}, {30, 31}, false);
  EXPECT_EQ("b", runs.PopLast());
  runs.AddWithPlace("c", hidden, {}, {}, {12, 13}, true);
  ASSERT_EQ(1u, runs.Runs().size());
  const rtf::detail::ParagraphRuns::Run& run = runs.Runs()[0];
  EXPECT_EQ("ac", runs.TextOf(run));
  std::string places;
  for (size_t p = run.origin_begin; p < run.origin_end; ++p) {
    const rtf::TextOrigin::Piece& piece = runs.Origins()[p];
    places += std::to_string(piece.text_begin) + ":" + std::to_string(piece.source.begin) + " ";
  }
  EXPECT_EQ("0:10 1:12 ", places);
  EXPECT_EQ(2u, runs.Origins().size());
}

}  // namespace
