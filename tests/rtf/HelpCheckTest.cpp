/*
 * Pins down what the help-source check reports for small RTF documents, down to the wording, line
 * and order of the findings. Table cases wrap a body in a minimal RTF document, run the check and
 * compare the findings without their byte offsets; separate tests cover offsets, counters,
 * formatting and the rules for context strings. Documents that make up one help file go through
 * two steps: each is checked as a part, then a join resolves links and compares definitions across
 * the parts and updates their results. The hash tests use small worked values and colliding pairs,
 * some of which the collision findings use too.
 */
#include "rtf/HelpCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rtf/ContextHash.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

using rtf::Finding;
using rtf::Severity;

// Findings without their byte offsets, which the tables leave to the tests that check them.
struct Brief {
  Severity severity;
  size_t line;
  // Compared in full by the defaulted equality, so any change of wording in the check's messages
  // breaks the tables here.
  std::string message;
  bool operator==(const Brief&) const = default;
  // Lets a failed comparison print readable findings; without it GoogleTest would fall back to
  // dumping raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Brief& b) {
    return out << rtf::SeverityName(b.severity) << " at line " << b.line << ": " << b.message;
  }
};

// Keeps the order of the findings, so a comparison with an expected list also checks how the check
// sorts them.
std::vector<Brief> Briefly(const rtf::CheckResult& result) {
  std::vector<Brief> out;
  for (const Finding& f : result.findings) out.push_back({f.severity, f.line, f.message});
  return out;
}

rtf::CheckResult CheckBody(const std::string& body) {
  return rtf::CheckHelpSource("{\\rtf1\\ansi\r\n" + body + "\r\n}");
}

struct CheckCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::string body;  // starts on line 2
  // The complete list in the order reported; an empty list means the body must pass without a
  // finding.
  std::vector<Brief> findings;
};
// Shows a case by its name in test listings.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpCheckTest : public testing::TestWithParam<CheckCase> {};

// One run per table row. Comparing whole vectors makes an extra, missing or reordered finding
// fail, not just a wrong one.
TEST_P(HelpCheckTest, FindsWhatTheCompilerWouldReport) {
  EXPECT_EQ(GetParam().findings, Briefly(CheckBody(GetParam().body)));
}

// One character over the limit of 255. The table uses it whole for the error and without its first
// character, 255 long, for a name that must pass; the message quotes just the first 40 characters.
const std::string kLong(256, 'a');

INSTANTIATE_TEST_SUITE_P(
    Findings, HelpCheckTest,
    testing::Values(
        CheckCase{"sound", R"(#{\footnote A}{\uldb x}{\v a}{\ul y}{\v A}\page)", {}},
        CheckCase{"context_strings_ignore_case",
                  "#{\\footnote TShape.Draw}\\page\r\n{\\uldb x}{\\v tshape.DRAW}\\page",
                  {{Severity::Warning, 3, "topic without a # footnote"}}},
        CheckCase{"undefined_jump",
                  R"(#{\footnote A}{\uldb x}{\v B}\page)",
                  {{Severity::Error, 2, "jump to undefined context string \"B\""}}},
        CheckCase{"undefined_popup",
                  R"(#{\footnote A}{\ul x}{\v B}\page)",
                  {{Severity::Error, 2, "popup to undefined context string \"B\""}}},
        CheckCase{
            "empty_context_string",
            R"(#{\footnote  }\page)",
            {{Severity::Error, 2, "invalid context string \"\" in a # footnote: it is empty"}}},
        CheckCase{"context_string_with_blank",
                  R"(#{\footnote bad name}\page)",
                  {{Severity::Error, 2,
                    "invalid context string \"bad name\" in a # footnote: the character \" \" "
                    "is not a letter, digit, \"_\" or \".\""}}},
        CheckCase{
            "context_string_too_long",
            "#{\\footnote " + kLong + "}\\page\r\n#{\\footnote " + kLong.substr(1) + "}\\page",
            {{Severity::Error, 2,
              "invalid context string \"" + kLong.substr(0, 40) +
                  "...\" in a # footnote: it is longer than 255 characters"}}},
        CheckCase{"invalid_jump_target",
                  R"(#{\footnote A}{\uldb x}{\v a-b}\page)",
                  {{Severity::Error, 2,
                    "invalid context string \"a-b\" as a jump target: the character \"-\" is not "
                    "a letter, digit, \"_\" or \".\""}}},
        CheckCase{"invalid_popup_target",
                  R"(#{\footnote A}{\ul x}{\v caf\'e9})",
                  {{Severity::Error, 2,
                    "invalid context string \"caf\u00e9\" as a popup target: the character "
                    "\"\u00e9\" is not a letter, digit, \"_\" or \".\""}}},
        CheckCase{"defined_twice",
                  "#{\\footnote Shapes}a\\page\r\n#{\\footnote SHAPES}b\\page",
                  {{Severity::Warning, 3,
                    "context string \"SHAPES\" is already defined at line 2 (the first "
                    "definition is kept)"}}},
        CheckCase{"context_strings_with_one_hash",
                  "#{\\footnote ZXOR.0WS}\\page\r\n#{\\footnote oehtx7k29h0}\\page",
                  {{Severity::Error, 3,
                    "context string \"oehtx7k29h0\" has the same hash as the one defined at "
                    "line 2 (the help compiler rejects the pair)"}}},
        CheckCase{"topic_without_context",
                  "${\\footnote TShape methods}text\\page\r\nmore\\page",
                  {{Severity::Warning, 2, "topic without a # footnote (\"TShape methods\")"},
                   {Severity::Warning, 3, "topic without a # footnote"}}},
        CheckCase{
            "jump_into_other_file", R"(#{\footnote A}{\uldb x}{\v ctx@other.hlp>main}\page)", {}},
        CheckCase{"macro_hotspot",
                  R"(#{\footnote A}{\uldb Example}{\v !alink('A_example',1,'','example')}\page)",
                  {}},
        CheckCase{"reader_problems_come_first_in_file_order",
                  "{\\uldb x}{\\v C}\\page\r\n{#{\\footnote B}",
                  {{Severity::Warning, 2, "topic without a # footnote"},
                   {Severity::Error, 2, "jump to undefined context string \"C\""},
                   {Severity::Error, 4,
                    "unbalanced groups: 1 group is not closed at the end of the file (opened "
                    "at line 1)"}}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The input also has a jump to an undefined string and a stray closing brace, yet neither may be
// reported: without the RTF header the check stops at once.
TEST(HelpCheck, NotRtfIsTheOnlyFinding) {
  rtf::CheckResult result = rtf::CheckHelpSource("#{\\footnote A}{\\uldb x}{\\v B}}");
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(
      (Finding{Severity::Error, 1, 0, "not an RTF document: it does not start with \"{\\rtf\""}),
      result.findings[0]);
  EXPECT_EQ(0u, result.topics);
}

TEST(HelpCheck, GivesLineAndByteOffsetOfEachProblem) {
  rtf::CheckResult result = rtf::CheckHelpSource(
      "{\\rtf1\r\n#{\\footnote A}\\page\r\n#{\\footnote a}{\\uldb x}{\\v B}\\page}}");
  std::vector<Finding> expected = {
      {Severity::Warning, 3, 30,
       "context string \"a\" is already defined at line 2 (the first "
       "definition is kept)"},
      {Severity::Error, 3, 56, "jump to undefined context string \"B\""},
      {Severity::Error, 3, 64, "unbalanced groups: this \"}\" closes no group"},
  };
  EXPECT_EQ(expected, result.findings);
}

// Five hotspots give 2 jumps, 2 popups and 1 macro. Links into another file count twice, once by
// their kind and once as external: b is a jump and d a popup, and both make up the 2 external
// ones. The macro counts as neither jump nor popup.
TEST(HelpCheck, CountsTopicsAndHotspots) {
  rtf::CheckResult result = CheckBody(
      "#{\\footnote A}{\\uldb a}{\\v A} {\\uldb b}{\\v B@b.hlp} {\\ul c}{\\v A}"
      "{\\ul d}{\\v D@d.hlp} {\\uldb e}{\\v !Back()}\\page\r\n#{\\footnote Z}\\page");
  EXPECT_EQ(2u, result.topics);
  EXPECT_EQ(2u, result.jumps);
  EXPECT_EQ(2u, result.popups);
  EXPECT_EQ(1u, result.macros);
  EXPECT_EQ(2u, result.external_jumps);
  EXPECT_EQ(0u, result.Errors());
  EXPECT_EQ(0u, result.Warnings()) << "links that cannot be checked are counted, not reported";
  EXPECT_FALSE(result.HasErrors());
}

TEST(HelpCheck, AcceptsTheTemplatesOfOneUnit) {
  // Binary mode keeps the file's bytes as they are on every system. If the file cannot be opened
  // the text stays empty, and the counts below fail.
  std::ifstream in(std::string(SCRIVET_SOURCE_DIR) + "/tests/rtf/data/Shapes.rtf",
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  rtf::CheckResult result = rtf::CheckHelpSource(text.str());
  EXPECT_EQ(std::vector<Brief>{}, Briefly(result));
  EXPECT_EQ(1u, result.macros);
  EXPECT_EQ(5u, result.topics);
  EXPECT_EQ(5u, result.jumps);
}

// The check reads page by page; on a document already read it must find the same.
TEST(HelpCheck, SameFindingsOnADocumentAlreadyRead) {
  const std::string input =
      "{\\rtf1\r\n#{\\footnote A}{\\uldb x}{\\v B}{\\ul y}{\\v !M()}\\page\r\n"
      "#{\\footnote a}\\'zz text\\page\r\nlast";
  rtf::CheckResult streamed = rtf::CheckHelpSource(input);
  rtf::CheckResult whole = rtf::CheckDocument(rtf::ReadDocument(input));
  EXPECT_EQ(whole.findings, streamed.findings);
  // The undefined jump to B, the second definition of "a", the broken \'zz escape, the last topic
  // without a footnote, and the group never closed.
  EXPECT_EQ(5u, streamed.findings.size());
  EXPECT_EQ(whole.topics, streamed.topics);
  // The text after the last \page counts as a topic though no \page ends it.
  EXPECT_EQ(3u, streamed.topics);
  EXPECT_EQ(whole.macros, streamed.macros);
  EXPECT_EQ(1u, streamed.macros);
}

TEST(HelpCheck, FormatsFindingsAndSummaries) {
  // The byte offset, 99 here, does not appear in the formatted line.
  EXPECT_EQ("doc.rtf:7: error: jump to undefined context string \"B\"",
            rtf::FormatFinding("doc.rtf",
                               {Severity::Error, 7, 99, "jump to undefined context string \"B\""}));
  EXPECT_EQ("doc.rtf:1: warning: w", rtf::FormatFinding("doc.rtf", {Severity::Warning, 1, 0, "w"}));
  EXPECT_EQ("doc.rtf:2: note: n", rtf::FormatFinding("doc.rtf", {Severity::Note, 2, 0, "n"}));

  rtf::CheckResult result;
  EXPECT_EQ("a.rtf: 0 errors, 0 warnings, 0 topics", rtf::CheckSummary("a.rtf", result));
  // The note must not show up in the summary, which counts errors and warnings only.
  result.findings = {
      {Severity::Error, 1, 0, "e"}, {Severity::Warning, 1, 0, "w"}, {Severity::Note, 1, 0, "n"}};
  result.topics = 1;
  EXPECT_EQ("a.rtf: 1 error, 1 warning, 1 topic", rtf::CheckSummary("a.rtf", result));
  result.findings.push_back({Severity::Error, 1, 0, "e"});
  result.topics = 12;
  EXPECT_EQ("a.rtf: 2 errors, 1 warning, 12 topics", rtf::CheckSummary("a.rtf", result));
  // The "not checked" part appears once there is something to list, and each count picks its own
  // singular or plural.
  result.macros = 3;
  result.external_jumps = 1;
  EXPECT_EQ(
      "a.rtf: 2 errors, 1 warning, 12 topics; not checked: 3 macro hotspots, 1 link into other "
      "help files",
      rtf::CheckSummary("a.rtf", result));
}

// An empty result means the string is valid. Otherwise the result is just the reason, which
// findings put after the quoted string; a control character is shown as a hex escape.
TEST(HelpCheck, ContextStringRules) {
  EXPECT_EQ("", rtf::ContextStringProblem("TShape_Draw.x1"));
  EXPECT_EQ("", rtf::ContextStringProblem(std::string(255, 'z')));
  EXPECT_EQ("the character \"\\x09\" is not a letter, digit, \"_\" or \".\"",
            rtf::ContextStringProblem("a\tb"));
}

}  // namespace

namespace {

// Documents of one help file: jumps may cross them, a context string defined again in a later
// document is reported there once, what none defines is an error of its own document.
TEST(HelpCheck, JoinsTheDocumentsOfOneHelpFile) {
  std::vector<rtf::CheckPart> parts;
  // The jump to "b" is met by a definition in the next document, so the join has to gather the
  // definitions of all parts before it resolves any link.
  parts.push_back(rtf::CheckHelpPart(
      "{\\rtf1\r\n#{\\footnote A}{\\uldb x}{\\v b}{\\ul y}{\\v Nowhere}\\page}"));
  parts.push_back(
      rtf::CheckHelpPart("{\\rtf1\r\n#{\\footnote B}{\\uldb x}{\\v A}\\page\r\n#{\\footnote "
                         "a}#{\\footnote a}\\page}"));
  parts.push_back(rtf::CheckHelpPart("{\\rtf1\r\n#{\\footnote A}{\\uldb x}{\\v C}\\page}"));
  EXPECT_EQ(std::vector<Brief>{}, Briefly(parts[0].result))
      << "nothing is resolved before the join";
  // Names are matched to parts by position, and the order of the parts decides which definition
  // counts as the first.
  rtf::JoinHelpParts(parts, {"one.rtf", "two.rtf", "three.rtf"});
  EXPECT_EQ(
      (std::vector<Brief>{{Severity::Error, 2, "popup to undefined context string \"Nowhere\""}}),
      Briefly(parts[0].result));
  EXPECT_EQ((std::vector<Brief>{
                {Severity::Warning, 3,
                 "context string \"a\" is already defined in one.rtf at line 2 (the first "
                 "definition is kept)"},
                {Severity::Warning, 3,
                 "context string \"a\" is already defined at line 3 (the first definition is "
                 "kept)"}}),
            Briefly(parts[1].result));
  // "A" is now defined in both earlier documents; the message names one.rtf, the earliest.
  EXPECT_EQ((std::vector<Brief>{
                {Severity::Warning, 2,
                 "context string \"A\" is already defined in one.rtf at line 2 (the first "
                 "definition is kept)"},
                {Severity::Error, 2, "jump to undefined context string \"C\""}}),
            Briefly(parts[2].result));
}

}  // namespace

namespace {

// Pairs computed over random strings of context characters: the same hash, different strings.
TEST(ContextHash, FoldsCaseAndTellsStringsApart) {
  // The empty string is a special case, not the starting value: starting from 1, "A" would give 43
  // + 17 = 60 instead of 17. Each further character multiplies the hash by 43 and adds its weight,
  // so "0_" gives 10 * 43 + 13 = 443.
  EXPECT_EQ(1u, rtf::ContextHash(""));
  EXPECT_EQ(0x11u, rtf::ContextHash("A"));
  EXPECT_EQ(10u * 43 + 0x0d, rtf::ContextHash("0_")) << "\"0\" weighs 10, \"_\" 13";
  EXPECT_EQ(12u * 43 + 9, rtf::ContextHash(".9"));
  EXPECT_EQ(rtf::ContextHash("TShape_Draw"), rtf::ContextHash("tshape_DRAW"));
  EXPECT_NE(rtf::ContextHash("TShape_Draw"), rtf::ContextHash("TShape.Draw"));
  // The strings of a pair may differ in length, as with 8 and 11 characters in the second, so
  // length cannot rule out a collision.
  const std::pair<const char*, const char*> pairs[] = {{"45N6MKTRUSRM", "1EM5TPW1OUNL"},
                                                       {"ZXOR.0WS", "OEHTX7K29H0"},
                                                       {"720D.5KPV4JL", "OQG0VN9B15NW"},
                                                       {"SRC1YKFIGA", "JDGBP8YWYV"},
                                                       {".QLI6XBB5A.K", "MK7S3TN"}};
  for (const auto& [a, b] : pairs) EXPECT_EQ(rtf::ContextHash(a), rtf::ContextHash(b)) << a;
  EXPECT_EQ(490676494u, rtf::ContextHash("45N6MKTRUSRM"));
  // Ten characters reach multiples of 43 to the ninth power, far beyond 32 bits, so only the low
  // 32 bits remain. The value is above 2147483647 and would turn negative in a signed 32-bit type.
  EXPECT_EQ(2708626276u, rtf::ContextHash("SRC1YKFIGA")) << "wraps at 32 bits";
}

// In the documents of one help file the later string is reported, naming the earlier file;
// the same string defined twice is a repeat, not a hash pair.
TEST(HelpCheck, ReportsAHashPairAcrossDocuments) {
  std::vector<rtf::CheckPart> parts;
  parts.push_back(rtf::CheckHelpPart(
      "{\\rtf1\r\n#{\\footnote SRC1YKFIGA}\\page\r\n#{\\footnote ZXOR.0WS}#{\\footnote "
      "OEHTX7K29H0}\\page}"));
  parts.push_back(rtf::CheckHelpPart(
      "{\\rtf1\r\n#{\\footnote src1ykfiga}\\page\r\n#{\\footnote JDGBP8YWYV}\\page}"));
  rtf::JoinHelpParts(parts, {"one.rtf", "two.rtf"});
  EXPECT_EQ((std::vector<Brief>{{Severity::Error, 3,
                                 "context string \"OEHTX7K29H0\" has the same hash as the one "
                                 "defined at line 3 (the help compiler rejects the pair)"}}),
            Briefly(parts[0].result));
  EXPECT_EQ((std::vector<Brief>{
                {Severity::Warning, 2,
                 "context string \"src1ykfiga\" is already defined in one.rtf at line 2 (the "
                 "first definition is kept)"},
                {Severity::Error, 3,
                 "context string \"JDGBP8YWYV\" has the same hash as the one defined in one.rtf "
                 "at line 2 (the help compiler rejects the pair)"}}),
            Briefly(parts[1].result));
}

}  // namespace
