// The class hierarchy: roots first, derived classes sorted under their class, loops of
// ancestors placed once, and the contents file's book within its nine levels.

#include "project/Hierarchy.h"

#include <gtest/gtest.h>

namespace scrivet::project {
namespace {

TEST(HierarchyTest, OrdersRootsThenDerivedClassesByTitle) {
  const std::optional<size_t> none;
  // The second field is the index of the ancestor in this same list. Node 8 points to 99, past the
  // nine nodes, and node 6 to itself; both come out as roots.
  const std::vector<ClassNode> nodes = {
      {{0, 0}, 2, "TWidget", "a"}, {{0, 1}, none, "tbase", "b"}, {{0, 2}, 1, "TShape", "c"},
      {{1, 0}, 1, "TAlpha", "d"},  {{1, 1}, 5, "TLoopA", "e"},   {{1, 2}, 4, "TLoopB", "f"},
      {{1, 3}, 6, "TSelf", "g"},   {{1, 4}, none, "Abc", "h"},   {{1, 5}, 99, "TOut", "i"},
  };
  std::vector<std::pair<std::string, size_t>> order;
  for (const HierarchyEntry& entry : OrderHierarchy(nodes))
    order.emplace_back(entry.id, entry.depth);
  // Titles sort with letter case ignored: "tbase" precedes "TOut", though bytewise the capital
  // would go first. No root reaches TLoopA and TLoopB, which name each other, so they follow the
  // roots, with TLoopB placed under TLoopA.
  EXPECT_EQ((std::vector<std::pair<std::string, size_t>>{{"h", 0},
                                                         {"b", 0},
                                                         {"d", 1},
                                                         {"c", 1},
                                                         {"a", 2},
                                                         {"i", 0},
                                                         {"g", 0},
                                                         {"e", 0},
                                                         {"f", 1}}),
            order);
}

TEST(HierarchyTest, BookKeepsToNineLevels) {
  Project project;
  project.hierarchy_id = "P__Hierarchy";
  for (size_t depth = 0; depth < 9; ++depth) {
    project.hierarchy.push_back(
        {depth, {0, depth}, "C" + std::to_string(depth), "c" + std::to_string(depth)});
  }
  project.hierarchy.push_back({0, {0, 9}, "Lone", "lone"});
  std::string cnt;
  AppendHierarchyBook(cnt, project);
  // A class with others below it takes a heading at depth + 2 and its topic line one level deeper:
  // C6 gives 8 and 9. C7 would need 9 and 10, so it gets no heading, and C8 is held at 9. Lone has
  // nothing below it and needs none.
  EXPECT_EQ(
      "1 Class hierarchy\r\n2 Class hierarchy=P__Hierarchy\r\n"
      "2 C0\r\n3 C0=c0\r\n3 C1\r\n4 C1=c1\r\n4 C2\r\n5 C2=c2\r\n5 C3\r\n6 C3=c3\r\n6 C4\r\n"
      "7 C4=c4\r\n7 C5\r\n8 C5=c5\r\n8 C6\r\n9 C6=c6\r\n9 C7=c7\r\n9 C8=c8\r\n2 Lone=lone\r\n",
      cnt);
}

}  // namespace
}  // namespace scrivet::project
