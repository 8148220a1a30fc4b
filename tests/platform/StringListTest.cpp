/*
 * Exercises a list of strings with optional attached objects, above all its sorted form, which
 * ignores letter case and merges a repeated text into the entry already there. Adding texts one at
 * a time serves as the yardstick for the deferred Put, and lookups by text are checked along with
 * positions. The eight-byte folding and the comparison that give the order are held against plain
 * byte-by-byte versions. The last tests turn text and files into lines and back, including the
 * error for a file that cannot be opened.
 */
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "ThrowAssert.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <cstring>

using namespace scrivet;

namespace {

// Carries a number so that a test can tell which of several objects survived. The static casts to
// it below are valid because these lists hold no other kind of object.
struct Tag : platform::Object {
  explicit Tag(int v) : value(v) {}
  int value;
};

TEST(SortedStringList, KeepsFirstTextAndReplacesObject) {
  platform::StringList list(true);
  list.AddObject("Draw", std::make_unique<Tag>(1));
  list.Add("area");
  // The position comes from the last call, as adding "area" has moved "Draw" from 0 to 1. The text
  // is matched without regard to case and keeps its first spelling, while the new object takes the
  // place of the old.
  const size_t again = list.AddObject("draw", std::make_unique<Tag>(2));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[again], "Draw");
  EXPECT_EQ(static_cast<Tag*>(list.Objects(again))->value, 2);
  // Adding without an object keeps the attached one.
  list.Add("DRAW");
  EXPECT_EQ(static_cast<Tag*>(list.Objects(again))->value, 2);
}

TEST(SortedStringList, FoldsLettersThenComparesBytes) {
  platform::StringList list(true);
  for (const char* s : {"b", "_x", "B2", "a", "** OnClick", "Z", "1", "\xC4rger"}) list.Add(s);
  std::vector<std::string> order;
  for (size_t i = 0; i < list.Count(); ++i) order.push_back(list[i]);
  // Letters fold to lower case, which puts the underscore (0x5F) before "a" (0x61); folding to
  // capitals would put it after "Z" (0x5A). Bytes compare as unsigned, so the text starting with
  // 0xC4 comes last.
  EXPECT_EQ(order,
            (std::vector<std::string>{"** OnClick", "1", "_x", "a", "b", "B2", "Z", "\xC4rger"}));
  EXPECT_EQ(list.IndexOf("z"), 6u);
  EXPECT_FALSE(list.IndexOf("c").has_value());
}

// Put files texts without their positions and merges them in at the next access by position; the
// result must be what AddObject gives one by one: the first text, the last object, in order.
TEST(SortedStringList, PutGivesWhatAddObjectGives) {
  // "name" with an object numbered by its position, "name-" without one.
  const std::vector<std::string> names = {"Draw",  "area", "draw-", "DRAW", "** OnClick", "_x",
                                          "Area-", "b2",   "B2",    "Z",    "\xC4rger",   "a",
                                          "zz-",   "ZZ",   "1",     "a",    "draw",       ""};
  // Reading by position makes a list merge what Put has left waiting, so calling this is itself
  // part of the test. An entry without an object shows as a hyphen.
  auto describe = [](const platform::StringList& list) {
    std::string out;
    for (size_t i = 0; i < list.Count(); ++i) {
      const auto* tag = dynamic_cast<const Tag*>(list.Objects(i));
      out += list[i] + "=" + (tag ? std::to_string(tag->value) : "-") + " ";
    }
    return out;
  };
  platform::StringList one_by_one(true);
  platform::StringList put(true);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    // The check for an empty name comes first because back() on an empty string is undefined, and
    // the last name is empty.
    const bool bare = !name.empty() && name.back() == '-';
    if (bare) name.pop_back();
    // Called once for each list, since an object has a single owner and the two lists cannot share
    // one.
    auto tag = [&]() -> std::unique_ptr<platform::Object> {
      return bare ? nullptr : std::make_unique<Tag>(static_cast<int>(i));
    };
    one_by_one.AddObject(name, tag());
    put.Put(name, tag());
    // After nine names the lists are compared once; the remaining names then go into a list that
    // has already been merged, a different path from filling an empty one.
    if (i == 8) {
      EXPECT_EQ(describe(put), describe(one_by_one)) << "merged midway";
    }
  }
  EXPECT_EQ(describe(put), describe(one_by_one));
  EXPECT_EQ(put.IndexOf("DRAW"), one_by_one.IndexOf("draw"));
  // "zz-" at position 12 gives the text without an object, and "ZZ" at 13 adds the object to it,
  // hence 13.
  EXPECT_EQ(static_cast<Tag*>(put.FindObject("zz"))->value, 13);
  EXPECT_EQ(put.FindObject("missing"), nullptr);
}

// Thousands of texts (the index grows many times), a list emptied and filled again, and a plain
// list made sorted with duplicates in it.
TEST(SortedStringList, ManyTextsAndAListFilledAgain) {
  platform::StringList list(true);
  // The second round fills the list after Clear, so anything the index still kept from the first
  // would upset the counts or lookups.
  for (int round = 0; round < 2; ++round) {
    for (int i = 4999; i >= 0; --i) list.Put("Name" + std::to_string(i), nullptr);
    // Texts that the first eight bytes do not tell apart, in both letter cases, and a NUL.
    for (const std::string& long_name :
         {std::string("TControlBar"), std::string("tcontrolb"), std::string("TCONTROLBA"),
          std::string("TControl"), std::string("TContro"), std::string("TControl\0x", 10)}) {
      // The text with a NUL is built with its length of 10; without it the constructor would stop
      // at the NUL and produce a second "TControl".
      list.Put(long_name, nullptr);
    }
    // These differ from names already present in letter case alone, so they add nothing: the count
    // remains 5000 numbered names plus the 6 above.
    for (int i = 0; i < 5000; i += 7) list.Put("NAME" + std::to_string(i), nullptr);
    ASSERT_EQ(list.Count(), 5006u);
    EXPECT_EQ(list[0], "Name0");
    ASSERT_TRUE(list.IndexOf("name4999").has_value());
    EXPECT_EQ(list[*list.IndexOf("name4999")], "Name4999");
    EXPECT_EQ(list[4999], "Name999");  // the last of the names in text order
    for (size_t i = 1; i < list.Count(); ++i) {
      // Strictly less, so the check covers the order and the absence of duplicates at once.
      ASSERT_LT(platform::CompareText(list[i - 1], list[i]), 0) << list[i - 1] << " " << list[i];
    }
    EXPECT_FALSE(list.IndexOf("Name5000").has_value());
    list.Clear();
    EXPECT_FALSE(list.IndexOf("Name0").has_value());
  }
  platform::StringList plain;
  // Each object holds the character code of its text, which shows below which of two equal texts
  // was found. Making the list sorted keeps the duplicates, unlike adding to a list that is sorted
  // from the start.
  for (const char* s : {"b", "A", "B", "a"}) plain.AddObject(s, std::make_unique<Tag>(*s));
  plain.SetSorted(true);
  ASSERT_EQ(plain.Count(), 4u);
  EXPECT_EQ(static_cast<Tag*>(plain.FindObject("B"))->value, 'b') << "the first one is found";
  EXPECT_EQ(static_cast<Tag*>(plain.FindObject("a"))->value, 'A');
}

TEST(NoCaseText, FoldsEightBytesAsCompareTextFoldsOne) {
  for (int c = 0; c < 256; ++c) {
    for (int at = 0; at < 8; ++at) {
      // The neighbours are chosen to expose a carry between bytes: characters just outside the two
      // letter ranges, and 0x80 and 0xC1, the latter being "A" with its top bit set.
      unsigned char bytes[8] = {'Q', 'z', '@', '[', 0x80, 0xC1, '`', '{'};
      bytes[at] = static_cast<unsigned char>(c);
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      word = platform::LowerCaseBytes(word);
      unsigned char folded[8];
      std::memcpy(folded, &word, 8);
      // The whole word is checked, because a fault in folding one byte could show in the byte next
      // to it.
      for (int i = 0; i < 8; ++i) {
        const int expected = bytes[i] >= 'A' && bytes[i] <= 'Z' ? bytes[i] + 32 : bytes[i];
        ASSERT_EQ(folded[i], expected) << "byte " << c << " at " << at;
      }
    }
  }
  // CompareText over long texts: a byte-by-byte reference on texts that share beginnings of
  // every length and differ in letter case, in bytes above 127 and in length.
  const auto reference = [](std::string_view a, std::string_view b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      const auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      };
      if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  };
  // Holds letters in both cases, characters that lie between and after the letter ranges, and two
  // bytes above 127.
  const std::string alphabet = "aAzZ_[`{0\x80\xE4";
  // A fixed start gives the same texts on every run, so a failure can be repeated; the unsigned
  // arithmetic wraps by definition.
  unsigned seed = 7;
  for (int i = 0; i < 20000; ++i) {
    std::string a;
    std::string b;
    seed = seed * 1103515245u + 12345u;
    // Shared beginnings of 0 to 19 bytes end before, on and after the eight-byte steps.
    const size_t shared = seed % 20;
    for (size_t k = 0; k < shared; ++k) a += alphabet[(seed >> (k % 16)) % alphabet.size()];
    b = a;
    // With an odd seed the copy turns to capitals, which must not change the result.
    for (char& c : b) c = c >= 'a' && c <= 'z' && (seed & 1) ? static_cast<char>(c - 32) : c;
    a += alphabet[(seed >> 3) % alphabet.size()];
    // Where nothing is appended, the second text is a beginning of the first and must sort before
    // it.
    if (seed & 4) b += alphabet[(seed >> 7) % alphabet.size()];
    ASSERT_EQ(platform::CompareText(a, b), reference(a, b)) << a << " / " << b;
  }
  EXPECT_EQ(platform::NoCaseHash("TControl.Align_Example"),
            platform::NoCaseHash("tcontrol.ALIGN_example"));
  // Hashes may collide in general; this holds for the given pair, whereas equal hashes for texts
  // that differ in case are a rule a lookup relies on.
  EXPECT_NE(platform::NoCaseHash("TControl.Align"), platform::NoCaseHash("TControl.Alignx"));
}

TEST(StringListText, SplitsEveryLineEndAndStopsAtNul) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // In "a\r\r\nb" the first CR ends "a", the CR LF pair ends an empty line, and "b" follows. A
  // line end at the close of the text opens no further line. The last text is given its length of
  // 8 so that it reaches past the NUL.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("ab\0cd\r\ne", 8), {"ab"}},
  };
  for (const Case& c : cases) {
    platform::StringList list;
    list.SetText(c.text);
    std::vector<std::string> got;
    for (size_t i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, c.lines) << testing::PrintToString(c.text);
  }
}

TEST(StringListFile, SkipsByteOrderMarkAndEndsEveryLineWithCrLf) {
  testing_support::TempDir dir;
  platform::StringList list;
  list.LoadFromFile(dir.Write("t.rtf", "\xEF\xBB\xBFunit U;\nx"));
  // The final "x" gains a line end that the file did not have, so loading and writing back need
  // not give the same bytes.
  EXPECT_EQ(list.Text(), "unit U;\r\nx\r\n");
}

TEST(StringListFile, FolderOrMissingFileIsAnOpenError) {
  testing_support::TempDir dir;
  platform::StringList list;
  // Some systems let a folder be opened like a file and fail at the first read; the caller must
  // see an open error either way.
  EXPECT_THROW(list.LoadFromFile(dir.Path()), platform::FileOpenError);
  const auto e = testing_support::Caught<platform::FileOpenError>(
      [&] { list.LoadFromFile(dir.File("missing.pas")); });
  ASSERT_TRUE(e) << "no error";
  EXPECT_NE(std::string(e->what()).find(dir.File("missing.pas")), std::string::npos);
}

}  // namespace
