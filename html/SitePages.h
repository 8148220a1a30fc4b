#pragma once
// The generated pages of the site's folder: the contents (index.html, a list of the units with
// the search box), a contents page per unit (contents/), the list pages of ALinks that find
// several topics, and the pieces the pages share. Each works without scripts and styles: the
// search box is made by the script, and nothing on a page is hidden until a script hides it,
// so a viewer that knows neither shows just the lists.

#include <string>
#include <utility>
#include <vector>

#include "html/SiteInput.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

// A page of the site: its path in the site's folder and its bytes.
using SitePage = std::pair<std::string, std::string>;

// The part of the contents under one entry at its top level: a page of its own when entries
// stand under it.
struct ContentsPart {
  std::string title;
  size_t first = 0;  // the entries of input.contents under the book
  size_t end = 0;
  std::string path;  // "contents/<name>.html"; empty for an entry with nothing under it
};

std::vector<ContentsPart> ContentsParts(const SiteInput& input);

// index.html: the title, the list of the parts, a link to the keyword index; the script, told
// the search index files, adds the search box.
std::string IndexPage(const SiteInput& input, const TopicIndex& index,
                      const std::vector<ContentsPart>& parts,
                      const std::vector<std::string>& search_files);

// The page of one part: its entries as a tree, each book folded into <details>.
std::string ContentsPartPage(const SiteInput& input, const TopicIndex& index,
                             const ContentsPart& part);

std::string ListPage(const TopicIndex& index, size_t list);

// The header band of a generated page: the navigation bar and the page's <h1>, from a page
// `root` away from the site's folder ("" or "../"). The caller closes the header.
std::string PageHeader(std::string_view root, const std::string& heading);

// A link to the topic's page, from a page `root` away from the site's folder.
std::string TopicLink(const TopicIndex& index, size_t topic, const std::string& label,
                      std::string_view root = "");

}  // namespace scrivet::html
