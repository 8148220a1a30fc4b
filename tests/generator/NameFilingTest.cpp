// Filing names in bulk gives what adding them to the sorted list one by one gives.

#include "generator/Name_Filing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fills one sorted list name by name and another through TNameFiling, and expects the same result.
// AddAll sends the same names down either route, and Describe turns a list into text with its
// record numbers, so a difference in order, spelling or surviving duplicate shows. Start has to
// come before the bulk adds and Finish or FinishAll after them.
struct Tag : platform::Object {
  explicit Tag(int v) : value(v) {}
  int value;
};

// "name" with a record numbered by its position, "name-" without a record.
const std::vector<std::string> kNames = {"Draw",  "area", "draw-", "DRAW", "** OnClick", "_x",
                                         "Area-", "b2",   "B2",    "Z",    "\xC4rger",   "a",
                                         "zz-",   "ZZ",   "1",     "a",    "draw",       ""};

std::string Describe(const platform::StringList& list) {
  std::string out;
  for (size_t i = 0; i < list.Count(); ++i) {
    const auto* tag = dynamic_cast<const Tag*>(list.Objects(i));
    out += list[i] + "=" + (tag ? std::to_string(tag->value) : "-") + " ";
  }
  return out;
}

// A null filing means adding straight to the list. The entry "draw-" is added as "draw" without a
// record, while "area" at position 1 carries the number 1.
void AddAll(platform::StringList& list, TNameFiling* filing) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    std::string name = kNames[i];
    std::unique_ptr<platform::Object> tag;
    // The last name is empty, and back() must not be called on an empty string.
    if (!name.empty() && name.back() == '-') {
      name.pop_back();
    } else {
      tag = std::make_unique<Tag>(static_cast<int>(i));
    }
    if (filing) {
      filing->Add(list, name, std::move(tag));
    } else {
      list.AddObject(name, std::move(tag));
    }
  }
}

TEST(NameFiling, GivesTheSortedListsResult) {
  platform::StringList sorted(true);
  sorted.AddObject("Before", std::make_unique<Tag>(-1));
  AddAll(sorted, nullptr);

  platform::StringList bulk(true);
  bulk.AddObject("Before", std::make_unique<Tag>(-1));
  TNameFiling filing;
  filing.Start(bulk);
  AddAll(bulk, &filing);
  EXPECT_TRUE(filing.Finish(bulk));
  EXPECT_TRUE(bulk.Sorted());
  EXPECT_EQ(Describe(bulk), Describe(sorted));
  // The first Finish closed the bulk filing of this list, so a second one has nothing to do and
  // says so.
  EXPECT_FALSE(filing.Finish(bulk));
}

TEST(NameFiling, ListsNotFiledInBulkTakeNamesAtTheirPlace) {
  platform::StringList list(true);
  TNameFiling filing;
  filing.Add(list, "b", nullptr);
  filing.Add(list, "a", nullptr);
  EXPECT_EQ(list[0], "a");
  platform::StringList other(true);
  filing.Start(other);
  filing.Add(list, "c", nullptr);
  filing.Add(other, "y", nullptr);
  filing.Add(other, "x", nullptr);
  filing.FinishAll();
  EXPECT_EQ(Describe(list), "a=- b=- c=- ");
  EXPECT_EQ(Describe(other), "x=- y=- ");
}

}  // namespace
