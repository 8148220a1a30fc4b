// Malformed input: the reader keeps what it could read and lists what went wrong.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ModelText.h"
#include "rtf/HelpCheck.h"
#include "rtf/Reader.h"

using namespace scrivet;

namespace {

using rtf::Finding;
using rtf::Severity;
using rtf_test::DescribePages;

// One row of malformed input, with the pages that can still be read and the findings expected in
// order. Empty pages text means that the document has no page at all.
struct BrokenCase {
  const char* name;
  std::string input;
  std::string pages;
  std::vector<Finding> problems;
};
// Shows a case by its name in test listings.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

class ReaderProblemTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(ReaderProblemTest, ReadsWhatItCanAndSaysWhatIsWrong) {
  rtf::Document document = rtf::ReadDocument(GetParam().input);
  EXPECT_EQ(GetParam().pages, DescribePages(document));
  // Compares the whole list, so an extra, missing or reordered finding fails as well.
  EXPECT_EQ(GetParam().problems, document.problems);
}

// The groups are balanced, so the depth is the only thing to report, and "y" after them stands at
// a level that is read again.
const std::string kDeep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "y}";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderProblemTest,
    testing::Values(
        BrokenCase{"truncated",
                   "{\\rtf1 abc\r\n{\\b def",
                   "[abc][b:def]",
                   {{Severity::Error, 2, 19,
                     "unbalanced groups: 2 groups are not closed at the end of the file (the "
                     "innermost opened at line 2)"}}},
        BrokenCase{"one_group_open",
                   "{\\rtf1 {a}",
                   "[a]",
                   {{Severity::Error, 1, 10,
                     "unbalanced groups: 1 group is not closed at the end of the file (opened "
                     "at line 1)"}}},
        BrokenCase{"extra_close",
                   "{\\rtf1 a}}b}",
                   "[a]",
                   {{Severity::Error, 1, 9, "unbalanced groups: this \"}\" closes no group"}}},
        BrokenCase{"text_after_end",
                   "{\\rtf1 a}\r\n x",
                   "[a]",
                   {{Severity::Error, 2, 12, "text after the \"}\" that closes the document"}}},
        BrokenCase{"second_group_after_end",
                   "{\\rtf1 a}{b}",
                   "[a]",
                   {{Severity::Error, 1, 9, "text after the \"}\" that closes the document"}}},
        BrokenCase{"white_space_after_end", "{\\rtf1 a}\r\n \t\r\n", "[a]", {}},
        BrokenCase{
            "not_rtf", "hello", "", {{Severity::Error, 1, 0, std::string(rtf::kNotRtfMessage)}}},
        BrokenCase{"bad_hex",
                   "{\\rtf1 a\\'zz}",
                   "[azz]",
                   {{Severity::Note, 1, 8, "a \\' escape without two hex digits is skipped"}}},
        BrokenCase{"binary_truncated",
                   "{\\rtf1 \\bin100 abc",
                   "",
                   {{Severity::Note, 1, 7, "\\bin data runs past the end of the file"},
                    {Severity::Error, 1, 18,
                     "unbalanced groups: 1 group is not closed at the end of the file (opened "
                     "at line 1)"}}},
        BrokenCase{"deep_nesting",
                   kDeep,
                   "[y]",
                   {{Severity::Warning, 1, 262,
                     "groups nested deeper than 256 levels: their content is skipped"}}},
        BrokenCase{
            "huge_parameters",
            "{\\rtf1 \\fs99999999999 \\cf-5 \\f99999999999 \\uc99999999999 \\u99999999999 abc}",
            "[f2147483647,fs3276:\ufffd]",
            {}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(ReaderRobustness, MillionOpenGroupsNeedNoDeepStack) {
  // A reader that called itself once per group would run out of stack here. With the outer group,
  // 1000001 are left open.
  std::string input = "{\\rtf1 " + std::string(1000000, '{') + "x";
  rtf::Document document = rtf::ReadDocument(input);
  // The depth warning comes once, not for each group beyond the limit, and is followed by the
  // error found at the end.
  ASSERT_EQ(2u, document.problems.size());
  EXPECT_EQ(Severity::Warning, document.problems[0].severity);
  EXPECT_EQ(
      "unbalanced groups: 1000001 groups are not closed at the end of the file (the innermost "
      "opened at line 1)",
      document.problems[1].message);
}

// Bytes drawn from the characters that matter to RTF: no exception, and every finding points
// into the input.
TEST(ReaderRobustness, RandomInputGivesFindingsInsideTheInput) {
  // The literal holds three backslashes, which makes control words and escapes more frequent than
  // an even draw would.
  const std::string alphabet = "{}\\\\\\'0123456789abfuvp-*; \r\n\xe9#$K!@>";
  // A fixed seed and plain remainders give the same inputs on every platform, so a failing round
  // can be repeated; the library's distributions may differ between implementations.
  std::mt19937 random(4);
  for (int round = 0; round < 200; ++round) {
    // Odd rounds start like a real document to get past the check for RTF; even rounds start with
    // random bytes.
    std::string input = round % 2 ? "{\\rtf1 " : "";
    size_t length = random() % 2000;
    for (size_t i = 0; i < length; ++i) input += alphabet[random() % alphabet.size()];
    rtf::CheckResult result = rtf::CheckHelpSource(input);
    for (const Finding& finding : result.findings) {
      // An offset equal to the size is allowed, because findings about the end of the input point
      // there.
      EXPECT_LE(finding.offset, input.size()) << finding.message;
      EXPECT_FALSE(finding.message.empty());
    }
  }
}

}  // namespace
