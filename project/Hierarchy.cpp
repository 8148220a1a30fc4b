/*
 * Orders classes into a tree and writes that tree as an RTF topic and as a book of the contents
 * file. OrderHierarchy flattens it into a list in which each class is followed by its descendants,
 * with depth as the only trace of structure. Both writers rely on that order.
 */
#include "project/Hierarchy.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/Text.h"
#include "project/Names.h"

namespace scrivet::project {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kDeepestLevel = 9;  // the contents file takes nine levels

}  // namespace

std::vector<HierarchyEntry> OrderHierarchy(const std::vector<ClassNode>& nodes) {
  const size_t n = nodes.size();
  std::vector<std::string> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = platform::LowerCase(nodes[i].title);
  const auto before = [&](size_t a, size_t b) {
    // The index breaks ties, since std::sort alone does not keep equal titles in their order.
    return std::tie(keys[a], a) < std::tie(keys[b], b);
  };
  std::vector<std::vector<size_t>> children(n);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) {
    order[i] = i;
    const std::optional<size_t> parent = nodes[i].parent;
    // A parent that is the class itself or out of range is ignored here; is_root must use the same
    // test, or such a class would miss its place among the roots.
    if (parent && *parent != i && *parent < n) children[*parent].push_back(i);
  }
  for (std::vector<size_t>& list : children) std::sort(list.begin(), list.end(), before);
  std::sort(order.begin(), order.end(), before);

  std::vector<HierarchyEntry> out;
  out.reserve(n);
  std::vector<bool> placed(n);
  std::vector<std::pair<size_t, size_t>> stack;  // (node, depth), the next on top
  const auto tree = [&](size_t root) {
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      const auto [node, depth] = stack.back();
      stack.pop_back();
      if (placed[node]) continue;
      placed[node] = true;
      out.push_back({depth, nodes[node].topic, nodes[node].title, nodes[node].id});
      // Pushed in reverse, the first child by title ends on top and is placed next, with its whole
      // subtree before its siblings.
      for (auto c = children[node].rbegin(); c != children[node].rend(); ++c) {
        stack.emplace_back(*c, depth + 1);
      }
    }
  };
  const auto is_root = [&](size_t i) {
    const std::optional<size_t> parent = nodes[i].parent;
    return !parent || *parent == i || *parent >= n;
  };
  for (const size_t i : order) {
    if (is_root(i)) tree(i);
  }
  // What is left derives, step by step, from itself.
  for (const size_t i : order) {
    // If A and B derive from each other, neither is a root. A comes first by title and gets depth
    // 0, B depth 1, and the check of placed stops the walk on returning to A.
    if (!placed[i]) tree(i);
  }
  return out;
}

void AppendHierarchyTopic(std::string& rtf, const Project& project) {
  const std::string title = RtfText(kHierarchyTitle);
  rtf += "#{\\footnote " + project.hierarchy_id + "}${\\footnote " + title + "}K{\\footnote " +
         title + "}";
  rtf += kCrLf;
  rtf += "\\pard\\keepn\\plain\\f0\\fs28\\b\\cf2 " + title + "\\par";
  rtf += kCrLf;
  for (const HierarchyEntry& entry : project.hierarchy) {
    rtf += "\\pard\\plain\\f0\\fs20\\li" + std::to_string(360 * (entry.depth + 1)) + " {\\uldb " +
           RtfText(entry.title) + "}{\\v " + entry.id + "}\\par";
    rtf += kCrLf;
  }
  rtf += "\\page";
  rtf += kCrLf;
}

void AppendHierarchyBook(std::string& cnt, const Project& project) {
  AppendContentsLine(cnt, 1, kHierarchyTitle, {});
  AppendContentsLine(cnt, 2, kHierarchyTitle, project.hierarchy_id);
  const std::vector<HierarchyEntry>& tree = project.hierarchy;
  for (size_t i = 0; i < tree.size(); ++i) {
    const HierarchyEntry& entry = tree[i];
    // Level 1 is the book itself, so depth 0 stands at level 2; depth 7 and everything deeper
    // share level 9.
    const int level = static_cast<int>(std::min<size_t>(entry.depth + 2, kDeepestLevel));
    // In this order a class has derived classes exactly when the next entry is deeper.
    const bool derived = i + 1 < tree.size() && tree[i + 1].depth > entry.depth;
    if (derived && level < kDeepestLevel) {
      AppendContentsLine(cnt, level, entry.title, {});
      AppendContentsLine(cnt, level + 1, entry.title, entry.id);
    } else {
      AppendContentsLine(cnt, level, entry.title, entry.id);
    }
  }
}

}  // namespace scrivet::project
