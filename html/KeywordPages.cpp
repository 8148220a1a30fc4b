#include "html/KeywordPages.h"

#include <algorithm>

#include "html/HtmlText.h"
#include "html/PageFrame.h"
#include "platform/Text.h"

namespace scrivet::html {
namespace {

constexpr size_t kOther = 26;  // the group of keywords that begin with no letter

size_t GroupOf(const std::string& keyword) {
  const char c = keyword.empty() ? '\0' : keyword.front();
  if (c >= 'a' && c <= 'z') return static_cast<size_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<size_t>(c - 'A');
  return kOther;
}

std::string Label(size_t group) {
  return group == kOther ? "Other" : std::string(1, static_cast<char>('A' + group));
}

std::string KeywordItem(const TopicIndex& index, const Keyword& keyword) {
  if (keyword.topics.size() == 1) {
    return "<li>" + TopicLink(index, keyword.topics.front(), keyword.text) + "</li>\n";
  }
  std::string out = "<li><span class=\"keyword\">" + Escape(keyword.text) + "</span>\n<ul>\n";
  for (size_t topic : keyword.topics) {
    out += "<li>" + TopicLink(index, topic, index.Topics()[topic].title) + "</li>\n";
  }
  return out + "</ul>\n</li>\n";
}

}  // namespace

std::vector<SitePage> KeywordPages(const SiteInput& input, const TopicIndex& index,
                                   const std::vector<Keyword>& keywords) {
  std::vector<std::vector<size_t>> groups(kOther + 1);
  for (size_t k = 0; k < keywords.size(); ++k) groups[GroupOf(keywords[k].text)].push_back(k);
  std::vector<std::string> files(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].empty()) continue;
    const bool first = std::all_of(files.begin(), files.end(), [](auto& f) { return f.empty(); });
    files[g] = first ? "keywords.html" : "keywords-" + platform::LowerCase(Label(g)) + ".html";
  }
  const std::string title = input.name + " index";
  std::vector<SitePage> pages;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].empty()) continue;
    std::string bar = "<nav class=\"letters\">";
    for (size_t other = 0; other < groups.size(); ++other) {
      const std::string label = Label(other);
      if (other == g) {
        bar += "<strong>" + label + "</strong> ";
      } else if (files[other].empty()) {
        bar += "<span class=\"off\">" + label + "</span> ";
      } else {
        bar += "<a href=\"" + files[other] + "\">" + label + "</a> ";
      }
    }
    bar.back() = '<';
    bar += "/nav>\n";
    std::string body = PageHeader("", title) + bar + "</header>\n<main>\n";
    body += "<section class=\"keywords\">\n<h2>" + Label(g) + "</h2>\n<ul>\n";
    for (size_t k : groups[g]) body += KeywordItem(index, keywords[k]);
    body += "</ul>\n</section>\n</main>\n";
    pages.emplace_back(files[g], Page(title, "", body));
  }
  if (pages.empty()) {
    pages.emplace_back(
        "keywords.html",
        Page(title, "",
             PageHeader("", title) + "</header>\n<main>\n<p>No keywords.</p>\n</main>\n"));
  }
  return pages;
}

}  // namespace scrivet::html
