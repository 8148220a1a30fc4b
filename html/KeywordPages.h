#pragma once
// The keyword index as pages per initial letter: keywords.html holds the first letter that has
// keywords, keywords-b.html ... the others ("keywords-other.html" the keywords that begin with
// no letter), each with the bar of letters that leads to the rest. A letter whose keywords
// would make a page of more than `page_size` bytes has several pages (keywords-t.html,
// keywords-t-2.html, ...), named by the first and last keyword each holds.

#include <cstddef>
#include <vector>

#include "html/Keywords.h"
#include "html/SiteInput.h"
#include "html/SitePages.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

std::vector<SitePage> KeywordPages(const SiteInput& input, const TopicIndex& index,
                                   const std::vector<Keyword>& keywords,
                                   size_t page_size = 512 * 1024);

}  // namespace scrivet::html
