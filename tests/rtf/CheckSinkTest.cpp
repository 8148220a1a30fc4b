// The check reads straight from the reader, without the document model; on every shape of
// body it must find what the check of the full model finds: the same topics, links and
// findings in the same places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf/HelpCheck.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

// Runs small help source bodies through two checks, one on the raw input and one on the document
// built by ReadDocument, and requires equal results from both. Each SinkCase supplies a body plus
// the counts and messages expected of it, and the parameterized test wraps that body into a
// complete RTF document before checking. The shapes concentrate on which character a footnote
// takes as its mark, and on where a hotspot and its hidden target begin and end.
struct SinkCase {
  const char* name;
  std::string body;  // starts on line 2
  // A last page counts even without a closing \page, while a page holding only a blank hotspot and
  // a blank target gives 0.
  size_t topics;
  size_t jumps;
  std::vector<std::string> findings;  // "LINE: message"
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SinkCase; a failing case is then shown by its name.
void PrintTo(const SinkCase& c, std::ostream* os) {
  *os << c.name;
}

// Keeps the order of the findings, so the comparison with a case's list also fails when the right
// messages come in the wrong order.
std::vector<std::string> Messages(const rtf::CheckResult& result) {
  std::vector<std::string> out;
  for (const rtf::Finding& f : result.findings) {
    out.push_back(std::to_string(f.line) + ": " + f.message);
  }
  return out;
}

class CheckSinkTest : public testing::TestWithParam<SinkCase> {};

TEST_P(CheckSinkTest, FindsWhatTheCheckOfTheModelFinds) {
  const SinkCase& c = GetParam();
  const std::string input = "{\\rtf1\\ansi\r\n" + c.body + "\r\n}";
  const rtf::CheckResult streamed = rtf::CheckHelpSource(input);
  const rtf::CheckResult whole = rtf::CheckDocument(rtf::ReadDocument(input));
  EXPECT_EQ(whole.findings, streamed.findings);
  EXPECT_EQ(whole.topics, streamed.topics);
  EXPECT_EQ(whole.jumps, streamed.jumps);
  EXPECT_EQ(whole.popups, streamed.popups);
  EXPECT_EQ(whole.macros, streamed.macros);
  EXPECT_EQ(whole.external_jumps, streamed.external_jumps);
  // Two checks that are wrong in the same way would still agree, so the streamed result is also
  // held to the case's own numbers and messages.
  EXPECT_EQ(c.topics, streamed.topics);
  EXPECT_EQ(c.jumps, streamed.jumps);
  EXPECT_EQ(c.findings, Messages(streamed));
}

// Places the # mark of MarkAfterLongPlainText behind 9000 other characters of plain text.
const std::string kLongText(9000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Shapes, CheckSinkTest,
    testing::Values(
        SinkCase{"MarkFromPlainText",
                 "#{\\footnote A}{\\uldb a}{\\v B}\\page",
                 1,
                 1,
                 {"2: jump to undefined context string \"B\""}},
        SinkCase{"MarkFromHotspotText", "{\\uldb a#}{\\footnote A}{\\v A}\\page", 1, 1, {}},
        SinkCase{"MarkEmptiesTheHotspot", "{\\uldb #}{\\footnote A}{\\v A}\\page", 1, 0, {}},
        SinkCase{"MarkFromHiddenText",
                 "#{\\footnote A}{\\uldb a}{\\v B#}{\\footnote C}\\page",
                 1,
                 1,
                 {"2: jump to undefined context string \"B\""}},
        SinkCase{"MarksOneAfterAnother",
                 "{\\uldb a}{\\v A}x#${\\footnote T}{\\footnote A}\\page",
                 1,
                 1,
                 {}},
        // Marks one after another take the hotspot's character, then the plain text's.
        SinkCase{"MarksThroughAHotspotIntoPlainText",
                 "x#{\\ul #}{\\footnote A}{\\footnote B}{\\uldb a}{\\v B}\\page",
                 1,
                 1,
                 {}},
        SinkCase{"MarksThroughAHotspotPastThePlainText",
                 "#{\\ul #}{\\footnote A}{\\footnote B}{\\footnote C}{\\uldb a}{\\v B}\\page",
                 1,
                 1,
                 {}},
        SinkCase{"MarkAfterLongPlainText",
                 kLongText + "#{\\footnote A}{\\uldb a}{\\v A}\\page",
                 1,
                 1,
                 {}},
        SinkCase{
            "PlainTextPartsHotspotAndTarget", "#{\\footnote A}{\\uldb a} b{\\v B}\\page", 1, 0, {}},
        SinkCase{"TargetOfSeveralRuns",
                 "#{\\footnote A}{\\uldb a}{\\v B}{\\v\\b C}\\page",
                 1,
                 1,
                 {"2: jump to undefined context string \"BC\""}},
        SinkCase{"HotspotRunsSplitByTheirWords",
                 "#{\\footnote A}{\\uldb a}{\\uldb b}{\\v B}{\\strike c}{\\v C}\\page",
                 1,
                 2,
                 {"2: jump to undefined context string \"B\"",
                  "2: jump to undefined context string \"C\""}},
        SinkCase{
            "BitmapInTheTarget", "#{\\footnote A}{\\uldb a}{\\v \\{bmc x.bmp\\}B}\\page", 1, 0, {}},
        SinkCase{"BitmapAsTheHotspot",
                 "#{\\footnote A}{\\uldb \\{bmc x.bmp\\}}{\\v B}\\page",
                 1,
                 1,
                 {"2: jump to undefined context string \"B\""}},
        SinkCase{"TargetAfterABitmap",
                 "#{\\footnote A}{\\uldb a}{\\v B\\{bmc x.bmp\\}C}\\page",
                 1,
                 1,
                 {"2: jump to undefined context string \"B\""}},
        SinkCase{"BlankHotspotIsNoTopic", "{\\uldb  }{\\v  }\\page", 0, 0, {}},
        SinkCase{"TopicWithTitleOnly",
                 "${\\footnote  First }${\\footnote Second}text\\page",
                 1,
                 0,
                 {"2: topic without a # footnote (\"Second\")"}},
        SinkCase{"ParagraphAcrossAPage",
                 "{\\uldb #}{\\footnote A}\\page\r\n{\\uldb b}{\\v A}\\par\\page",
                 2,
                 1,
                 {"3: topic without a # footnote"}},
        SinkCase{"FallbackAndEscapesInTarget",
                 "#{\\footnote \\u228?A}{\\uldb a}{\\v \\'e4\\u252?b}\\page",
                 1,
                 1,
                 {"2: invalid context string \"\xC3\xA4"
                  "A\" in a # footnote: the character "
                  "\"\xC3\xA4\" is not a letter, digit, \"_\" or \".\"",
                  "2: invalid context string \"\xC3\xA4\xC3\xBC"
                  "b\" as a jump target: the character \"\xC3\xA4\" is not a letter, digit, "
                  "\"_\" or \".\""}},
        SinkCase{"LastPageWithoutBreak",
                 "#{\\footnote A}\\page #{\\footnote a}{\\ul p}{\\v Z}",
                 2,
                 0,
                 {"2: context string \"a\" is already defined at line 2 (the first definition "
                  "is kept)",
                  "2: popup to undefined context string \"Z\""}}),
    [](const testing::TestParamInfo<SinkCase>& info) { return std::string(info.param.name); });

}  // namespace
