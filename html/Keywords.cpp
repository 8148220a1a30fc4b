/*
 * Gathers the topics' keywords into one sorted list, merging spellings that differ in letter case.
 */
#include "html/Keywords.h"

#include <algorithm>
#include <map>

#include "platform/Text.h"

namespace scrivet::html {

std::vector<Keyword> KeywordIndex(const TopicIndex& index) {
  std::map<std::string, size_t> position;  // lower case -> index in keywords
  std::vector<Keyword> keywords;
  const std::vector<TopicEntry>& topics = index.Topics();
  for (size_t t = 0; t < topics.size(); ++t) {
    for (const std::string& text : topics[t].keywords) {
      // Holds an index, not a pointer, because keywords may reallocate as it grows. The indices
      // are stale after the sort below.
      const auto [it, added] = position.emplace(platform::LowerCase(text), keywords.size());
      if (added) keywords.push_back({text, {}});
      std::vector<size_t>& hits = keywords[it->second].topics;
      // Topics come in ascending order, so comparing with the last hit is enough to drop a repeat.
      if (hits.empty() || hits.back() != t) hits.push_back(t);
    }
  }
  std::stable_sort(keywords.begin(), keywords.end(), [](const Keyword& a, const Keyword& b) {
    return platform::CompareText(a.text, b.text) < 0;
  });
  return keywords;
}

}  // namespace scrivet::html
