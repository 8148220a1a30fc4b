#pragma once
// The generated pages of the site's folder: the contents with the search box (index.html), the
// keyword index (keywords.html) and the list pages of ALinks that find several topics. Each
// works without a script: contents and index are plain links, and the search box only shows
// once the script runs (hidden both ways, for viewers that know no "hidden" attribute).

#include <string>
#include <vector>

#include "html/Keywords.h"
#include "html/SiteInput.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

std::string IndexPage(const SiteInput& input, const TopicIndex& index,
                      const std::vector<Keyword>& keywords);
std::string KeywordsPage(const SiteInput& input, const TopicIndex& index,
                         const std::vector<Keyword>& keywords);
std::string ListPage(const SiteInput& input, const TopicIndex& index, size_t list);

}  // namespace scrivet::html
