#pragma once
// Writes the site of a linked help project: a page per topic in topics/, the contents with the
// search box (index.html) and a contents page per unit (contents/), the search index
// (search-N.js), the keyword index by letter (keywords.html, keywords-b.html, ...), the list
// pages of ALinks, the stylesheet and the script, the bitmaps the pages show in images/, and
// the HTML Help project
// NAME.hhp with NAME.hhc and NAME.hhk. Each document is read twice, one page at a time: once
// for the topics, their links and the formats they use, once to render, so the site never
// holds a whole document model in memory.

#include <cstddef>
#include <string>
#include <string_view>

#include "html/SiteInput.h"

namespace scrivet::html {

// Where the files go; paths are relative to the site's folder, with "/". Write throws
// platform::Error naming the file when it cannot be written. Topic pages are written from
// several threads at once.
class SiteOutput {
 public:
  virtual ~SiteOutput() = default;
  virtual void Write(const std::string& path, std::string_view bytes) = 0;
};

struct SiteSummary {
  size_t topic_pages = 0;
  size_t list_pages = 0;
  size_t keywords = 0;
  size_t bitmaps = 0;
};

// Reads and renders the documents on up to `jobs` threads. Throws platform::Error when a file
// cannot be written or a bitmap cannot be read.
SiteSummary WriteSite(const SiteInput& input, SiteOutput& output, unsigned jobs = 1);

}  // namespace scrivet::html
