/*
 * Wraps finished HTML in the common page frame and makes the names that links rely on. TopicPage
 * puts the anchors, the navigation bar and the band in front of the body and passes the result to
 * Page, which adds the head and the stylesheet link. Only the title is escaped on the way; band
 * and body must already be HTML.
 */
#include "html/PageFrame.h"

#include <cstdio>
#include <set>

#include "html/HtmlText.h"

namespace scrivet::html {
namespace {

bool Unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-' || c == '~';
}

// Topic pages share one folder, so neighbours are linked by bare file name and the site's own
// pages through "../". A missing neighbour leaves its label as plain text.
std::string NavigationBar(const TopicIndex& index, const TopicEntry& entry) {
  const auto step = [&](const std::optional<size_t>& to, const char* label, const char* rel) {
    if (!to) return std::string("<span class=\"off\">") + label + "</span>";
    return std::string("<a rel=\"") + rel + "\" href=\"" + index.Topics()[*to].file + ".html\">" +
           label + "</a>";
  };
  return "<nav class=\"bar\"><a href=\"../index.html\">Contents</a> "
         "<a href=\"../keywords.html\">Index</a> " +
         step(entry.previous, "&lt;&lt; Previous", "prev") + " " +
         step(entry.next, "Next &gt;&gt;", "next") + "</nav>\n";
}

}  // namespace

std::string Page(std::string_view title, std::string_view root, std::string_view body) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += Escape(title);
  page += "</title>\n<link rel=\"stylesheet\" href=\"";
  page += std::string(root) + std::string(kStylesheet) + "\">\n</head>\n<body>\n";
  page += body;
  page += "</body>\n</html>\n";
  return page;
}

std::string TopicPage(const TopicIndex& index, size_t topic, std::string_view band,
                      std::string_view body) {
  const TopicEntry& entry = index.Topics()[topic];
  std::string html;
  std::set<std::string> anchors;
  for (const std::string& id : entry.ids) {
    const std::string name = AnchorName(id);
    // Different context strings can end in the same name, as "a b" and "a#b" both give "a_b"; an
    // id may occur only once in a page, so repeats are skipped.
    if (anchors.insert(name).second) html += "<span id=\"" + name + "\"></span>";
  }
  if (!html.empty()) html += "\n";
  html += "<header class=\"band\">\n" + NavigationBar(index, entry);
  html += band;
  html += "</header>\n<main>\n";
  html += body;
  html += "</main>\n";
  return Page(entry.title, "../", html);
}

std::string AnchorName(std::string_view id) {
  std::string name;
  // Works byte by byte, so a two-byte UTF-8 letter becomes "__". Anchors must be made by this same
  // function as the links to them, or they no longer match.
  for (char c : id) name += Unreserved(c) && c != '~' ? c : '_';
  return name.empty() ? "_" : name;
}

std::string UrlPath(std::string_view path) {
  std::string url;
  for (char c : path) {
    if (Unreserved(c) || c == '/') {
      url += c;
    } else {
      char code[4];
      // The cast keeps bytes from 0x80 up from turning negative, which would print more than two
      // digits; "%FC" and its final null just fill the buffer.
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      url += code;
    }
  }
  return url;
}

}  // namespace scrivet::html
