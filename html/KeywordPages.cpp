/*
 * Builds the pages of the keyword index in two passes. The first sorts the keywords into 27 groups
 * by first letter, renders their list items and cuts each group into pages, which settles the file
 * names. The second writes the pages, since the letter bar on each one links to the first page of
 * the other groups and so needs those names beforehand. The groups hold positions in the keyword
 * list, whose order is kept.
 */
#include "html/KeywordPages.h"

#include <algorithm>

#include "html/HtmlText.h"
#include "html/PageFrame.h"
#include "platform/Text.h"

namespace scrivet::html {
namespace {

constexpr size_t kOther = 26;  // the group of keywords that begin with no letter

// Looks at the first byte alone, so digits, an empty keyword and a letter outside ASCII such as
// "Ä" all go to kOther.
size_t GroupOf(const std::string& keyword) {
  const char c = keyword.empty() ? '\0' : keyword.front();
  if (c >= 'a' && c <= 'z') return static_cast<size_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<size_t>(c - 'A');
  return kOther;
}

std::string Label(size_t group) {
  return group == kOther ? "Other" : std::string(1, static_cast<char>('A' + group));
}

// With a single topic the keyword itself is the link; otherwise it heads a nested list of the
// topics' titles.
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

// A page of one letter: its file and the letter's items it holds.
struct LetterPage {
  std::string file;
  size_t first = 0;  // the letter's items on the page
  size_t end = 0;
};

// The items of a letter cut into pages of at most `page_size` bytes (an item larger than that
// stands alone on its page); the first page is `file`, the others `file` with "-2", "-3", ...
std::vector<LetterPage> CutIntoPages(const std::vector<std::string>& items, size_t page_size,
                                     const std::string& file) {
  std::vector<LetterPage> pages;
  size_t bytes = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // With a page size of 400, items of 300, 150 and 200 bytes give the pages [0, 1) and [1, 3):
    // 300 + 150 is too much, 150 + 200 fits. Only the items count towards the size, not the frame
    // around them.
    if (pages.empty() || (bytes > 0 && bytes + items[i].size() > page_size)) {
      const std::string stem = file.substr(0, file.size() - 5);  // without ".html"
      const std::string name =
          pages.empty() ? file : stem + "-" + std::to_string(pages.size() + 1) + ".html";
      // The page starts out empty at i, but its end moves to i + 1 in the same round, so a page
      // holds at least one item.
      pages.push_back({name, i, i});
      bytes = 0;
    }
    bytes += items[i].size();
    pages.back().end = i + 1;
  }
  return pages;
}

}  // namespace

std::vector<SitePage> KeywordPages(const SiteInput& input, const TopicIndex& index,
                                   const std::vector<Keyword>& keywords, size_t page_size) {
  std::vector<std::vector<size_t>> groups(kOther + 1);
  for (size_t k = 0; k < keywords.size(); ++k) groups[GroupOf(keywords[k].text)].push_back(k);
  std::vector<std::vector<LetterPage>> letters(groups.size());
  std::vector<std::vector<std::string>> items(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    // Item i of group g belongs to keywords[groups[g][i]]; the page ranges below rely on this
    // shared order.
    for (size_t k : groups[g]) items[g].push_back(KeywordItem(index, keywords[k]));
    // A group without items gets no pages, so this stays true until the first group that has some,
    // and that one becomes keywords.html. If nothing begins with A or B, the C page takes the
    // name.
    const bool first =
        std::all_of(letters.begin(), letters.end(), [](auto& l) { return l.empty(); });
    const std::string file =
        first ? "keywords.html" : "keywords-" + platform::LowerCase(Label(g)) + ".html";
    letters[g] = CutIntoPages(items[g], page_size, file);
  }
  const std::string title = input.name + " index";
  std::vector<SitePage> pages;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t p = 0; p < letters[g].size(); ++p) {
      std::string bar = "<nav class=\"letters\">";
      for (size_t other = 0; other < groups.size(); ++other) {
        const std::string label = Label(other);
        if (other == g) {
          bar += "<strong>" + label + "</strong> ";
        } else if (letters[other].empty()) {
          bar += "<span class=\"off\">" + label + "</span> ";
        } else {
          bar += "<a href=\"" + letters[other].front().file + "\">" + label + "</a> ";
        }
      }
      // Each label leaves a space behind it; the last one is overwritten to become the start of
      // "</nav>".
      bar.back() = '<';
      bar += "/nav>\n";
      // A letter of several pages: each named by the first and last keyword it holds.
      if (letters[g].size() > 1) {
        bar += "<nav class=\"letters\">";
        for (size_t q = 0; q < letters[g].size(); ++q) {
          const LetterPage& page = letters[g][q];
          // The end is one past the last item, hence the - 1.
          const std::string range = Escape(keywords[groups[g][page.first]].text) + " &#8211; " +
                                    Escape(keywords[groups[g][page.end - 1]].text);
          bar += q == p ? "<strong>" + range + "</strong>"
                        : "<a href=\"" + page.file + "\">" + range + "</a>";
          bar += q + 1 < letters[g].size() ? " | " : "</nav>\n";
        }
      }
      const LetterPage& page = letters[g][p];
      std::string body = PageHeader("", title) + bar + "</header>\n<main>\n";
      body += "<section class=\"keywords\">\n<h2>" + Label(g) + "</h2>\n<ul>\n";
      for (size_t i = page.first; i < page.end; ++i) body += items[g][i];
      body += "</ul>\n</section>\n</main>\n";
      pages.emplace_back(page.file, Page(title, "", body));
    }
  }
  // The page headers link to keywords.html whatever the project holds, so it is written even
  // without keywords.
  if (pages.empty()) {
    pages.emplace_back(
        "keywords.html",
        Page(title, "",
             PageHeader("", title) + "</header>\n<main>\n<p>No keywords.</p>\n</main>\n"));
  }
  return pages;
}

}  // namespace scrivet::html
