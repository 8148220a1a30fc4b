/*
 * Writes the contents page, the keyword page and the pages that list several found topics. Each
 * starts with Header, adds lists of links built by TopicLink, and passes the result to Page with
 * an empty root, because these pages lie in the site's own folder. Titles and keywords are escaped
 * where they are put into the markup.
 */
#include "html/SitePages.h"

#include "html/ContentsTree.h"
#include "html/HtmlText.h"
#include "html/PageFrame.h"
#include "html/PageRenderer.h"

namespace scrivet::html {
namespace {

constexpr ListMarkup kList = {"<ul>\n", "</ul>\n", "</li>\n"};

std::string TopicLink(const TopicIndex& index, size_t topic, const std::string& label) {
  return "<a href=\"" + TopicPath(index, topic) + "\">" + Escape(label) + "</a>";
}

// Leaves the header element open, so that IndexPage can put its search form inside. Every caller
// must add the closing tag. An empty heading stands for the project's name.
std::string Header(const SiteInput& input, const std::string& heading) {
  return "<header class=\"band\">\n<nav class=\"bar\"><a href=\"index.html\">Contents</a> "
         "<a href=\"keywords.html\">Index</a></nav>\n<h1>" +
         Escape(heading.empty() ? input.name : heading) + "</h1>\n";
}

std::string ContentsList(const SiteInput& input, const TopicIndex& index) {
  // The callback returns an item without its end tag, which is part of kList, so that deeper
  // levels can be nested inside the item.
  return NestedList<ContentsEntry>(
      input.contents, kList, [](const ContentsEntry& e) { return e.level; },
      [&](const ContentsEntry& entry) {
        const std::optional<size_t> topic =
            entry.id.empty() ? std::nullopt : index.FindContext(entry.id);
        // Covers a book, which has no id, and an id the index doesn't find: both show their title
        // without a link.
        if (!topic) return "<li><span class=\"book\">" + Escape(entry.title) + "</span>";
        return "<li>" + TopicLink(index, *topic, entry.title);
      });
}

std::string KeywordList(const TopicIndex& index, const std::vector<Keyword>& keywords) {
  std::string out = "<ul>\n";
  for (const Keyword& keyword : keywords) {
    // A keyword with one topic links straight to it under the keyword's own text. With several,
    // the keyword is a plain label over a list of topic titles.
    if (keyword.topics.size() == 1) {
      out += "<li>" + TopicLink(index, keyword.topics.front(), keyword.text) + "</li>\n";
      continue;
    }
    out += "<li><span class=\"keyword\">" + Escape(keyword.text) + "</span>\n<ul>\n";
    for (size_t topic : keyword.topics) {
      out += "<li>" + TopicLink(index, topic, index.Topics()[topic].title) + "</li>\n";
    }
    out += "</ul>\n</li>\n";
  }
  return out + "</ul>\n";
}

}  // namespace

std::string IndexPage(const SiteInput& input, const TopicIndex& index,
                      const std::vector<Keyword>& keywords) {
  std::string body = Header(input, "");
  body +=
      "<form class=\"search\" action=\"index.html\" method=\"get\" hidden "
      "style=\"display:none\">"
      "<label>Search <input type=\"search\" name=\"q\" autocomplete=\"off\"></label></form>\n"
      "</header>\n<main>\n<section class=\"contents\">\n<h2>Contents</h2>\n";
  body += ContentsList(input, index);
  // The whole keyword list is in this page too but starts hidden. Without the script, the link at
  // the end leads to the same list on its own page.
  body +=
      "</section>\n<section class=\"keywords\" hidden style=\"display:none\">\n"
      "<h2>Keywords</h2>\n";
  body += KeywordList(index, keywords);
  body +=
      "</section>\n<p class=\"no-match\" hidden style=\"display:none\">No entry matches.</p>\n"
      "<p><a href=\"keywords.html\">Keyword index</a></p>\n</main>\n";
  // The last argument loads the script, which the other two pages go without.
  return Page(input.name, "", body, true);
}

std::string KeywordsPage(const SiteInput& input, const TopicIndex& index,
                         const std::vector<Keyword>& keywords) {
  std::string body = Header(input, input.name + " index") + "</header>\n<main>\n";
  body += "<section class=\"keywords\">\n" + KeywordList(index, keywords) + "</section>\n</main>\n";
  return Page(input.name + " index", "", body);
}

std::string ListPage(const SiteInput& input, const TopicIndex& index, size_t list) {
  std::string body = Header(input, "Topics found") + "</header>\n<main>\n<ul>\n";
  // list counts from 0 and must be a valid position in Lists(), while ListFileName numbers the
  // files from 1.
  for (size_t topic : index.Lists()[list]) {
    body += "<li>" + TopicLink(index, topic, index.Topics()[topic].title) + "</li>\n";
  }
  body += "</ul>\n</main>\n";
  return Page("Topics found", "", body);
}

}  // namespace scrivet::html
