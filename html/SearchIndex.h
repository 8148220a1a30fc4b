#pragma once
// The search index of the site: the title and page of every topic, as script files that the
// contents page loads only when a search is made. Each file adds its part to the array
// `scrivetSearch` (title, page name in topics/ without ".html", title, ...); the parts are
// kept small enough to load quickly one after the other.

#include <string>
#include <vector>

#include "html/SitePages.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

// The files "search-1.js", "search-2.js", ... in the site's folder, the topics in the
// project's order; at least one, empty for a project without topics.
std::vector<SitePage> SearchIndexFiles(const TopicIndex& index, size_t part_size = 256 * 1024);

// Text as a double-quoted script string, ASCII only.
std::string ScriptString(std::string_view utf8);

}  // namespace scrivet::html
