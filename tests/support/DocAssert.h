#pragma once
// EXPECT_DOC_EQ(expected, actual): compares two whole documents byte for byte; on a difference
// it shows the first differing line of each with CR and LF made visible.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace scrivet::testing_support {

// Shows CR as \r and LF as \n (other control bytes as \xHH) so line ends can be seen.
std::string Visible(std::string_view text);

::testing::AssertionResult DocumentsEqual(const char* expected_expr, const char* actual_expr,
                                          std::string_view expected, std::string_view actual);

// Joins lines with CR LF, no line break after the last one.
std::string CrLfLines(std::initializer_list<std::string_view> lines);

}  // namespace scrivet::testing_support

#define EXPECT_DOC_EQ(expected, actual) \
  EXPECT_PRED_FORMAT2(::scrivet::testing_support::DocumentsEqual, expected, actual)
#define ASSERT_DOC_EQ(expected, actual) \
  ASSERT_PRED_FORMAT2(::scrivet::testing_support::DocumentsEqual, expected, actual)
