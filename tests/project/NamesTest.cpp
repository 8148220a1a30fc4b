// The name rules of linking: targets taken apart, ancestor lists reduced to a class name, and
// the table that holds the keys.

#include "project/Names.h"

#include <gtest/gtest.h>

#include "project/KeyTable.h"

namespace scrivet::project {
namespace {

TEST(NamesTest, SplitTargetKeepsGenericPartsInTheContext) {
  struct Case {
    const char* target;
    const char* prefix;
    const char* context;
    const char* suffix;
    const char* file;
  };
  const Case cases[] = {
      {"Txyz_xx>main", "", "Txyz_xx", ">main", ""},
      {"TEnumerator<T>", "", "TEnumerator<T>", "", ""},
      {"%TMap<K, V>>main", "%", "TMap<K, V>", ">main", ""},
      {"*List<A<B>>@lib.hlp>w", "*", "List<A<B>>", "@lib.hlp>w", "lib.hlp"},
      {"ctx@file.hlp", "", "ctx", "@file.hlp", "file.hlp"},
      {"a>b<c>", "", "a", ">b<c>", ""},
  };
  for (const Case& c : cases) {
    const TargetParts parts = SplitTarget(c.target);
    EXPECT_EQ(parts.prefix, c.prefix) << c.target;
    EXPECT_EQ(parts.context, c.context) << c.target;
    EXPECT_EQ(parts.suffix, c.suffix) << c.target;
    EXPECT_EQ(parts.file, c.file) << c.target;
  }
}

TEST(NamesTest, AncestorKeyIsTheFirstNameWithoutQualifierOrGenericPart) {
  struct Case {
    const char* list;
    const char* key;
    const char* qualifier;
  };
  const Case cases[] = {
      {"TObject", "tobject", ""},
      {"Classes.TPersistent", "tpersistent", "classes"},
      {"specialize TFPGList<TItem>", "tfpglist", ""},
      {"TMap<K, V>, IFoo", "tmap", ""},
      {"  TBase , Sys.IUnknown", "tbase", ""},
      {"specialize Generics.TList<Integer>", "tlist", "generics"},
      {"Lib.Units.TOuter.TInner<A.B>", "tinner", "lib.units.touter"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AncestorKey(c.list), c.key) << c.list;
    EXPECT_EQ(AncestorQualifier(c.list), c.qualifier) << c.list;
  }
  EXPECT_EQ(ClassKey("generic TShapeList<T>"), "tshapelist");
}

TEST(NamesTest, SanitizedContextsAreCutTo255Characters) {
  EXPECT_EQ(SanitizeContext("a b<c>\xc3\xa4.d"), "a_b_c__.d");
  EXPECT_EQ(SanitizeContext(std::string(300, 'x')).size(), kMaxContextLength);
  // The key is the valid form with its letters lower-cased; a broken sequence is one character.
  EXPECT_EQ(ContextKey("A b<C>\xc3\xa4.D\xff_Z9"), "a_b_c__.d__z9");
  EXPECT_EQ(ContextKey(std::string(300, 'X')), std::string(kMaxContextLength, 'x'));
}

TEST(NamesTest, TextForRtfAndWindows1252) {
  EXPECT_EQ(RtfText("A{b}\\ \xc3\xa4\xe2\x82\xac\xd0\x9f"), "A\\{b\\}\\\\ \\'e4\\'80\\u1055?");
  EXPECT_EQ(Windows1252("\xc3\xa4\xe2\x82\xac\xd0\x9f"), "\xe4\x80?");
}

// Enough keys to grow the table several times, some of them prefixes of others; a value keeps
// its place while later keys are added.
TEST(KeyTableTest, FindsEveryKeyAddedAndOnlyThose) {
  KeyTable<int> table;
  int& first = table["k0"];
  first = -1;
  for (int k = 1; k < 20000; ++k) table["k" + std::to_string(k)] = k;
  EXPECT_EQ(first, -1);
  EXPECT_EQ(table.Size(), 20000u);
  for (int k = 1; k < 20000; ++k) {
    const int* found = table.Find("k" + std::to_string(k));
    ASSERT_NE(found, nullptr) << k;
    EXPECT_EQ(*found, k);
  }
  EXPECT_EQ(*table.Find("k0"), -1);
  EXPECT_EQ(table.Find("k"), nullptr);
  EXPECT_EQ(table.Find("k20000"), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
  EXPECT_EQ(table["k7"], 7);  // an existing key is not added again
  EXPECT_EQ(table.Size(), 20000u);
  EXPECT_EQ(KeyTable<int>().Find("x"), nullptr);
}

}  // namespace
}  // namespace scrivet::project
