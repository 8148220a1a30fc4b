#pragma once
// Writes the site of a linked help project: a page per topic in topics/, the contents with the
// search box (index.html), the keyword index (keywords.html), the list pages of ALinks, the
// stylesheet and the script, the bitmaps the pages show in images/, and the HTML Help project
// NAME.hhp with NAME.hhc and NAME.hhk. Each document is read twice, one page at a time: once
// for the topics and their links, once to render, so the site never holds more than one
// document's page in memory besides the topic index.

#include <cstddef>
#include <string>
#include <string_view>

#include "html/SiteInput.h"

namespace scrivet::html {

// Where the files go; paths are relative to the site's folder, with "/". Write throws
// platform::Error naming the file when it cannot be written.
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

// Throws platform::Error when a file cannot be written or a bitmap cannot be read.
SiteSummary WriteSite(const SiteInput& input, SiteOutput& output);

}  // namespace scrivet::html
