#pragma once
// Nested lists from entries with levels, as the contents file gives them: an entry one level
// deeper than the one before starts a list inside it. A level that skips ahead is taken as one
// level deeper.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::html {

struct ListMarkup {
  std::string_view open_list;   // "<ul>\n"
  std::string_view close_list;  // "</ul>\n"
  std::string_view close_item;  // "</li>\n", or "" where a nested list follows its item
};

template <typename Entry>
std::string NestedList(const std::vector<Entry>& entries, const ListMarkup& markup,
                       const std::function<int(const Entry&)>& level_of,
                       const std::function<std::string(const Entry&)>& item) {
  std::string out;
  int depth = 0;
  for (const Entry& entry : entries) {
    const int level = std::max(1, std::min(level_of(entry), depth + 1));
    if (level > depth) {
      out += markup.open_list;
      depth = level;
    } else {
      out += markup.close_item;
      for (; depth > level; --depth) {
        out += markup.close_list;
        out += markup.close_item;
      }
    }
    out += item(entry);
  }
  if (depth > 0) out += markup.close_item;
  for (; depth > 0; --depth) {
    out += markup.close_list;
    if (depth > 1) out += markup.close_item;
  }
  return out;
}

}  // namespace scrivet::html
