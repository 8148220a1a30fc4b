#include "components/qvINI_Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "components/qvINI_File.h"

using namespace scrivet::components;

namespace {

// Lengths around the steps of the length header (one, two and three bytes) and of the
// store's blocks (a text of its own block above a quarter of 64 KiB).
const size_t kLengths[] = {0, 1, 63, 64, 127, 128, 8191, 8192, 16383, 16384, 16385, 70000};

std::string Sample(size_t length) {
  std::string text(length, 'a');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
  return text;
}

TEST(SettingsText, KeepsEveryLengthStoredOrOwned) {
  IniTextStore store;
  std::vector<IniText> stored;
  for (const size_t length : kLengths) stored.push_back(store.Add(Sample(length)));
  for (size_t i = 0; i < std::size(kLengths); ++i) {
    SCOPED_TRACE(kLengths[i]);
    EXPECT_EQ(stored[i].view(), Sample(kLengths[i]));  // later texts did not overwrite it
    IniText owned;
    owned = Sample(kLengths[i]);
    EXPECT_EQ(owned.view(), Sample(kLengths[i]));
    EXPECT_EQ(owned.empty(), kLengths[i] == 0);
  }
}

TEST(SettingsText, CopiesStayApartFromTheirSource) {
  IniTextStore store;
  IniText borrowed = store.Add("from the file");
  IniText owned;
  owned = std::string("written");

  IniText copy_of_owned = owned;
  IniText copy_of_borrowed = borrowed;
  owned = std::string("written again");
  borrowed = std::string("changed");
  EXPECT_EQ(copy_of_owned, "written");
  EXPECT_EQ(copy_of_borrowed, "from the file");

  copy_of_owned = copy_of_borrowed;  // an owned text becomes a borrowed one
  EXPECT_EQ(copy_of_owned, "from the file");
  IniText moved = std::move(owned);
  EXPECT_EQ(moved, "written again");

  // A text set from a view of itself.
  moved = moved.view().substr(8);
  EXPECT_EQ(moved, "again");
  moved = moved;
  EXPECT_EQ(moved, "again");
}

TEST(SettingsSection, FindsEveryKeyAndKeepsEntriesInPlace) {
  IniTextStore store;
  T_qv_ini_Section section(store);
  constexpr size_t kKeys = 20000;  // past the doubling blocks into the fixed ones
  T_qv_ini_Record* first = section.Append("K0");
  for (size_t i = 1; i < kKeys; ++i) section.Append("K" + std::to_string(i));
  ASSERT_EQ(section.Count(), kKeys);
  EXPECT_EQ(section.Entry(0), first);
  for (size_t i = 0; i < kKeys; ++i) {
    const std::string key = "K" + std::to_string(i);
    ASSERT_EQ(section.Entry(i)->Key, key);
    ASSERT_EQ(section.Find(key), section.Entry(i)) << key;
  }
  EXPECT_EQ(section.Find("K20000"), nullptr);
  EXPECT_EQ(section.Find("k1"), nullptr);  // the index holds upper-cased keys
  EXPECT_THROW(section.Entry(kKeys), std::out_of_range);
}

TEST(SettingsSection, EmptySectionFindsNothing) {
  IniTextStore store;
  T_qv_ini_Section section(store);
  EXPECT_EQ(section.Find("A"), nullptr);
  EXPECT_THROW(section.Entry(0), std::out_of_range);
}

TEST(SettingsText, LoadedValuesSurviveWritesAndReloads) {
  scrivet::testing_support::TempDir dir;
  std::string content = "[s]\r\n";
  for (int i = 0; i < 3000; ++i)
    content += "key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  TqvINI_File ini(nullptr);
  ini.SetFilename(dir.Write("big.ini", content));
  ini.LoadFile();
  ini.WriteString("s", "key7", "seven");
  ini.LoadFile();  // a reload keeps the written value and files the rest again
  for (int i = 0; i < 3000; ++i) {
    const std::string key = "KEY" + std::to_string(i);
    ASSERT_EQ(ini.ReadString("S", key), i == 7 ? "seven" : "v" + std::to_string(i)) << key;
  }
  const T_qv_ini_Record* seven = ini.FindKey("s", "key7");
  EXPECT_EQ(seven->FileValue, "v7");
  EXPECT_EQ(seven->BaseValue, "v7");
}

}  // namespace
