/*
 * Turns a mismatch between two documents into a message that points at the first difference. The
 * comparison finds the first differing byte, cuts the line around it out of each text, and escapes
 * both lines so that CR LF against a lone LF can be seen.
 */
#include "DocAssert.h"

#include <cstdio>

namespace scrivet::testing_support {

std::string Visible(std::string_view text) {
  std::string out;
  // Taken as unsigned, bytes from 0x80 up count as printable; as negative signed chars they would
  // fall under the test for control bytes.
  for (unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c == 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {

// The line (with its line end) that holds byte offset, and its number counted from 1.
std::string_view LineAt(std::string_view text, size_t offset, size_t* number) {
  size_t start = 0;
  *number = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      start = i + 1;
      ++*number;
    }
  }
  size_t end = text.find('\n', start);
  end = end == std::string_view::npos ? text.size() : end + 1;
  return start <= text.size() ? text.substr(start, end - start) : std::string_view();
}

}  // namespace

::testing::AssertionResult DocumentsEqual(const char* expected_expr, const char* actual_expr,
                                          std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t offset = 0;
  // If one text is the start of the other, offset stops at the shorter size, one past its last
  // byte; LineAt accepts that.
  while (offset < expected.size() && offset < actual.size() && expected[offset] == actual[offset]) {
    ++offset;
  }
  size_t expected_line = 0;
  size_t actual_line = 0;
  const std::string_view e = LineAt(expected, offset, &expected_line);
  const std::string_view a = LineAt(actual, offset, &actual_line);
  // The texts agree before offset, so both line numbers are the same and one is enough.
  return ::testing::AssertionFailure()
         << actual_expr << " differs from " << expected_expr << " at byte " << offset << " (line "
         << expected_line << ")\n  expected: " << Visible(e) << "\n  actual:   " << Visible(a)
         << "\n  (sizes " << expected.size() << " and " << actual.size() << ")";
}

std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string out;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) out += "\r\n";
    out += line;
    first = false;
  }
  return out;
}

}  // namespace scrivet::testing_support
