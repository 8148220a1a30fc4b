#include "components/qvCommon.h"

#include <gtest/gtest.h>

using namespace scrivet;
using namespace scrivet::components;

namespace {

struct CutCase {
  const char* s;
  const char* delimiter;
  bool case_sensitive;
  const char* before;
  const char* after;
};

TEST(TextBeforeAfter, CutAtTheFirstOccurrence) {
  const CutCase cases[] = {
      {"Key=Value", "=", false, "Key", "Value"},
      {"a=b=c", "=", false, "a", "b=c"},     // the second "=" stays
      {"=value", "=", false, "", "value"},   // begins with the delimiter
      {"key=", "=", false, "key", ""},       // ends with the delimiter
      {"no delimiter", "=", false, "", ""},  // missing
      {"text", "", false, "", ""},           // an empty delimiter is never found
      {"", "=", false, "", ""},              // empty S
      {"TMyClass = class(TObject)", "class", false, "TMy", " = class(TObject)"},
      {"TMyClass = class(TObject)", "class", true, "TMyClass = ", "(TObject)"},
      {"Property Name: string", "PROPERTY", false, "", " Name: string"},
      {"Property Name: string", "PROPERTY", true, "", ""},
      {"\xC9t\xE9 x", "\xE9t\xE9", false, "", ""},  // accented capitals do not fold
      {"\xC9t\xE9 x", "\xC9T\xE9", false, "", " x"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.delimiter);
    EXPECT_EQ(TextBefore(c.s, c.delimiter, c.case_sensitive), c.before);
    EXPECT_EQ(TextAfter(c.s, c.delimiter, c.case_sensitive), c.after);
  }
}

TEST(TextBeforeAfter, DefaultIgnoresCaseAndKeepsTheCaseOfS) {
  EXPECT_EQ(TextAfter("procedure DoIt; VIRTUAL; abstract;", "virtual;"), " abstract;");
  EXPECT_EQ(TextBefore("function Get: Integer", "INTEGER"), "function Get: ");
}

TEST(TextBetween, CutsBetweenTheFirstStartAndTheNextStop) {
  struct Case {
    const char* s;
    const char* start;
    const char* stop;
    const char* between;
  };
  const Case cases[] = {
      {"procedure A(X: Integer);", "(", ")", "X: Integer"},
      {"f(a, g(b), c)", "(", ")", "a, g(b"},         // no nesting: the inner ")" ends it
      {") x (inside) y", "(", ")", "inside"},        // a ")" before the first "(" is skipped
      {"f(a, b", "(", ")", ""},                      // no ")" after the "("
      {"f(a)", "", ")", ""},                         // empty start delimiter
      {"f(a)", "(", "", ""},                         // empty stop delimiter
      {"class(TObject)", "CLASS(", ")", "TObject"},  // letter case ignored
      {"<b>one</b><b>two</b>", "<b>", "</b>", "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(TextBetween(c.s, c.start, c.stop), c.between);
  }
  EXPECT_EQ(TextBetween("Class(X)", "class(", ")", true), "");
}

}  // namespace
