#pragma once
// The keyword index as pages per initial letter: keywords.html holds the first letter that has
// keywords, keywords-b.html ... the others ("keywords-other.html" the keywords that begin with
// no letter), each with the bar of letters that leads to the rest.

#include <vector>

#include "html/Keywords.h"
#include "html/SiteInput.h"
#include "html/SitePages.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

std::vector<SitePage> KeywordPages(const SiteInput& input, const TopicIndex& index,
                                   const std::vector<Keyword>& keywords);

}  // namespace scrivet::html
