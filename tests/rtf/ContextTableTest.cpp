#include "rtf/ContextTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace scrivet;

namespace {

// Enough names to make the table grow several times; each is found again in any letter case
// with the line of its first definition.
TEST(ContextTable, KeepsTheFirstLineOfEveryNameThroughGrowth) {
  rtf::detail::ContextTable table;
  const auto name = [](int n) { return "Topic_" + std::to_string(n) + ".x"; };
  for (int n = 0; n < 5000; ++n) {
    EXPECT_EQ(std::nullopt, table.Add(name(n), static_cast<size_t>(n + 1))) << name(n);
  }
  EXPECT_EQ(5000u, table.Size());
  for (int n = 0; n < 5000; n += 7) {
    std::string upper = name(n);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(table.Contains(upper)) << upper;
    EXPECT_EQ(static_cast<size_t>(n + 1), table.Add(upper, 99999)) << upper;
  }
  EXPECT_EQ(5000u, table.Size());
  for (const std::string missing : {"Topic_5000.x", "Topic_1", "opic_1.x", "Topic_1.x_", ""}) {
    EXPECT_FALSE(table.Contains(missing)) << missing;
  }
}

// Every letter in every place of the eight-byte pieces a name is hashed by, in either case.
TEST(ContextTable, FindsEveryLetterInEitherCase) {
  rtf::detail::ContextTable table;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (size_t shift = 0; shift < 9; ++shift) {
    const std::string name = std::string(shift, '_') + letters + "0.9";
    ASSERT_EQ(std::nullopt, table.Add(name, shift + 1)) << name;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(shift + 1, table.Add(upper, 99)) << upper;
    std::string mixed = name;
    for (size_t i = shift; i < mixed.size(); i += 2) {
      mixed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[i])));
    }
    EXPECT_TRUE(table.Contains(mixed)) << mixed;
  }
  EXPECT_FALSE(table.Contains("@" + letters));
}

}  // namespace
