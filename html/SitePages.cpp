#include "html/SitePages.h"

#include "html/ClassLinks.h"
#include "html/HtmlText.h"
#include "html/PageFrame.h"
#include "html/PageRenderer.h"
#include "html/TopicFileNames.h"

namespace scrivet::html {
namespace {

// The entry as a list item's text: a link where it has a topic, else its title.
std::string EntryText(const TopicIndex& index, const ContentsEntry& entry, std::string_view root) {
  const std::optional<size_t> topic = entry.id.empty() ? std::nullopt : index.FindContext(entry.id);
  if (!topic) return "<span class=\"book\">" + Escape(entry.title) + "</span>";
  return TopicLink(index, *topic, entry.title, root);
}

// The entries from `at` on at `level` and deeper, as one list; an entry one level deeper than
// the one before it belongs to that one, which becomes a <details> holding them (a level that
// skips ahead counts as one deeper).
std::string Tree(const SiteInput& input, const TopicIndex& index, size_t& at, size_t end,
                 int level) {
  std::string out = "<ul>\n";
  while (at < end && input.contents[at].level >= level) {
    const ContentsEntry& entry = input.contents[at++];
    const std::string text = EntryText(index, entry, "../");
    if (at < end && input.contents[at].level > level) {
      out += "<li><details><summary>" + text + "</summary>\n";
      out += Tree(input, index, at, end, level + 1);
      out += "</details></li>\n";
    } else {
      out += "<li>" + text + "</li>\n";
    }
  }
  return out + "</ul>\n";
}

}  // namespace

std::string PageHeader(std::string_view root, const std::string& heading) {
  const std::string r(root);
  return "<header class=\"band\">\n<nav class=\"bar\"><a href=\"" + r +
         "index.html\">Contents</a> <a href=\"" + r + "keywords.html\">Index</a></nav>\n<h1>" +
         Escape(heading) + "</h1>\n";
}

std::string TopicLink(const TopicIndex& index, size_t topic, const std::string& label,
                      std::string_view root) {
  return "<a href=\"" + std::string(root) + TopicPath(index, topic) + "\">" + Escape(label) +
         "</a>";
}

std::vector<ContentsPart> ContentsParts(const SiteInput& input) {
  std::vector<ContentsPart> parts;
  TopicFileNames names;
  const std::vector<ContentsEntry>& entries = input.contents;
  for (size_t at = 0; at < entries.size();) {
    ContentsPart part;
    part.title = entries[at].title;
    part.first = at;
    for (++at; at < entries.size() && entries[at].level > 1;) ++at;
    part.end = at;
    if (part.end > part.first + 1) {
      // Named after the first context string of the book (the unit's), else its title.
      std::string name = part.title;
      for (size_t e = part.first; e < part.end; ++e) {
        if (!entries[e].id.empty()) {
          name = entries[e].id;
          break;
        }
      }
      part.path = "contents/" + names.Claim(name) + ".html";
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

std::string IndexPage(const SiteInput& input, const TopicIndex& index,
                      const std::vector<ContentsPart>& parts,
                      const std::vector<std::string>& search_files) {
  std::string body = PageHeader("", input.name);
  body += "</header>\n<main>\n<section class=\"contents\">\n<h2>Contents</h2>\n<ul>\n";
  for (const ContentsPart& part : parts) {
    if (!part.path.empty()) {
      body += "<li><a href=\"" + part.path + "\">" + Escape(part.title) + "</a></li>\n";
    } else {
      body += "<li>" + EntryText(index, input.contents[part.first], "") + "</li>\n";
    }
  }
  body += "</ul>\n</section>\n<p><a href=\"keywords.html\">Keyword index</a></p>\n";
  body += ClassLinks(input, index).HierarchyParagraph();
  body += "</main>\n";
  std::string files;
  for (const std::string& file : search_files) files += (files.empty() ? "" : " ") + file;
  body += "<script src=\"" + std::string(kScript) + "\" data-search=\"" + Escape(files) +
          "\"></script>\n";
  return Page(input.name, "", body);
}

std::string ContentsPartPage(const SiteInput& input, const TopicIndex& index,
                             const ContentsPart& part) {
  std::string body = PageHeader("../", part.title) + "</header>\n<main>\n";
  // A part headed by a topic rather than a book shows that topic first.
  const ContentsEntry& head = input.contents[part.first];
  if (!head.id.empty()) body += "<p>" + EntryText(index, head, "../") + "</p>\n";
  size_t at = part.first + 1;
  body += Tree(input, index, at, part.end, 2);
  body += "</main>\n";
  return Page(part.title, "../", body);
}

std::string ListPage(const TopicIndex& index, size_t list) {
  std::string body = PageHeader("", "Topics found") + "</header>\n<main>\n<ul>\n";
  for (size_t topic : index.Lists()[list]) {
    body += "<li>" + TopicLink(index, topic, index.Topics()[topic].title) + "</li>\n";
  }
  body += "</ul>\n</main>\n";
  return Page("Topics found", "", body);
}

}  // namespace scrivet::html
