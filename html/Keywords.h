#pragma once
// The keyword index of the site: every K keyword once (letter case ignored, the first spelling
// shown), with the topics that have it in the project's order, sorted as the help reader's
// index sorts.

#include <string>
#include <vector>

#include "html/TopicIndex.h"

namespace scrivet::html {

struct Keyword {
  std::string text;
  std::vector<size_t> topics;
};

std::vector<Keyword> KeywordIndex(const TopicIndex& index);

}  // namespace scrivet::html
