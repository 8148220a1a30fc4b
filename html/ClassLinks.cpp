/*
 * Turns the flat, depth-marked hierarchy lines into lists of children once, in the constructor,
 * and later writes links from them. A page's topic leads to its line, and the derived lines lead
 * back to topics. Without a hierarchy topic the tables stay empty and both methods return empty
 * strings.
 */
#include "html/ClassLinks.h"

#include "html/HtmlText.h"
#include "html/PageRenderer.h"

namespace scrivet::html {

namespace {

constexpr size_t kNoTopic = static_cast<size_t>(-1);

}  // namespace

ClassLinks::ClassLinks(const SiteInput& input, const TopicIndex& index) : index_(index) {
  if (!input.hierarchy_id.empty()) hierarchy_ = index.FindContext(input.hierarchy_id);
  if (!hierarchy_) return;
  const std::vector<HierarchyLine>& lines = input.hierarchy;
  topics_.assign(lines.size(), kNoTopic);
  derived_.resize(lines.size());
  std::vector<size_t> open;  // the lines above the current one, one per depth
  for (size_t l = 0; l < lines.size(); ++l) {
    const size_t depth = lines[l].depth;
    // Cutting the stack to the line's depth leaves its parent on top. For depths 0, 1, 2, 1 the
    // fourth line cuts it to one entry and joins the first line's children. A line that skips a
    // depth gets no parent.
    if (open.size() > depth) open.resize(depth);
    if (!open.empty() && open.size() == depth) derived_[open.back()].push_back(l);
    open.push_back(l);
    if (const std::optional<size_t> topic = index.FindContext(lines[l].id)) {
      topics_[l] = *topic;
      // When several lines name one topic, the first keeps it.
      line_of_.try_emplace(*topic, l);
    }
  }
}

std::string ClassLinks::HierarchyParagraph() const {
  if (!hierarchy_) return {};
  return "<p class=\"hierarchy\"><a href=\"" + TopicPath(index_, *hierarchy_) +
         "\">Class hierarchy</a></p>\n";
}

std::string ClassLinks::ForTopic(size_t topic) const {
  const auto found = line_of_.find(topic);
  if (found == line_of_.end()) return {};
  const auto page = [&](size_t t) { return index_.Topics()[t].file + ".html"; };
  std::string out = "<section class=\"hierarchy\">\n";
  const std::vector<size_t>& derived = derived_[found->second];
  if (!derived.empty()) {
    out += "<h2>Derived classes</h2>\n<ul>\n";
    for (const size_t line : derived) {
      const size_t t = topics_[line];
      if (t == kNoTopic) continue;
      out += "<li><a href=\"" + page(t) + "\">" + Escape(index_.Topics()[t].title) + "</a></li>\n";
    }
    out += "</ul>\n";
  }
  out += "<p><a href=\"" + page(*hierarchy_) + "\">Class hierarchy</a></p>\n</section>\n";
  return out;
}

}  // namespace scrivet::html
