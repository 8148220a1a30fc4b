#pragma once
// The class hierarchy of a project: every class topic placed under the class it derives from,
// as the contents document's "Class hierarchy" topic, a book of the contents file and the
// site's hierarchy page show it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/Project.h"

namespace scrivet::project {

// A class of the project and the class it derives from (an index into the same list), if the
// project has that one.
struct ClassNode {
  TopicRef topic;
  std::optional<size_t> parent;
  std::string title;  // UTF-8: as shown, and the order of classes with one parent
  std::string id;
};

// The tree in order: the classes without a parent in the project first, each followed by the
// classes derived from it one level deeper; classes of one parent sorted by title (letter case
// ignored, then in the order of nodes). A class in a loop of ancestors starts a tree of its own,
// so every class stands in it once.
std::vector<HierarchyEntry> OrderHierarchy(const std::vector<ClassNode>& nodes);

// The contents document's topic of the hierarchy (project.hierarchy_id), appended to rtf. Neither
// this nor AppendHierarchyBook reads the documents, which may be written and freed meanwhile.
void AppendHierarchyTopic(std::string& rtf, const Project& project);

// The contents file's book of the hierarchy, appended to cnt: one line per class, a class with
// derived classes a book of its own, the levels ending at the deepest the contents file takes.
void AppendHierarchyBook(std::string& cnt, const Project& project);

inline constexpr std::string_view kHierarchyTitle = "Class hierarchy";

}  // namespace scrivet::project
