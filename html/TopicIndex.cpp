#include "html/TopicIndex.h"

#include <algorithm>
#include <set>

#include "html/Macros.h"
#include "platform/Text.h"

namespace scrivet::html {
namespace {

std::string Key(const std::string& name) {
  return platform::LowerCase(name);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ";") + word;
  return text;
}

// "group:number" in the browse footnote; text without a colon is a number of the unnamed
// group. "auto" numbers compare equal, so such topics keep the project's order.
std::pair<std::string, std::string> BrowseKey(const std::string& browse) {
  const size_t colon = browse.find(':');
  std::string group = colon == std::string::npos ? "" : Key(browse.substr(0, colon));
  std::string number = colon == std::string::npos ? browse : browse.substr(colon + 1);
  if (platform::SameText(platform::Trim(number), "auto")) number.clear();
  return {std::move(group), std::move(number)};
}

}  // namespace

void TopicIndex::Add(size_t document, const rtf::Topic& topic) {
  const size_t index = topics_.size();
  TopicEntry entry;
  entry.document = document;
  entry.page = topic.page;
  for (const rtf::ContextDefinition& context : topic.contexts) {
    if (context.name.empty()) continue;
    entry.ids.push_back(context.name);
    contexts_[Key(context.name)].push_back(index);
  }
  entry.file = names_.Claim(entry.ids.empty() ? "" : entry.ids.front());
  entry.title = !topic.title.empty() ? topic.title
                : !entry.ids.empty() ? entry.ids.front()
                                     : entry.file;
  entry.keywords = topic.keywords;
  entry.a_keywords = topic.a_keywords;
  for (const std::string& keyword : topic.a_keywords) {
    std::vector<size_t>& hits = a_keywords_[Key(keyword)];
    if (hits.empty() || hits.back() != index) hits.push_back(index);
  }
  entry.browse = topic.browse;
  by_page_.emplace(std::make_pair(document, topic.page), index);
  topics_.push_back(std::move(entry));
  std::vector<rtf::Link> macros;
  for (const rtf::Link& link : topic.links) {
    if (link.kind == rtf::LinkKind::Macro) macros.push_back(link);
  }
  macro_links_.push_back(std::move(macros));
}

void TopicIndex::Finish() {
  OrderBrowseSequence();
  for (const std::vector<rtf::Link>& links : macro_links_) {
    for (const rtf::Link& link : links) {
      const std::optional<std::vector<std::string>> keywords = ALinkKeywords(link.context);
      if (!keywords) continue;
      std::vector<size_t> hits = FindKeywords(*keywords);
      if (hits.size() < 2 || list_of_hits_.contains(hits)) continue;
      list_of_hits_.emplace(hits, lists_.size());
      lists_.push_back(std::move(hits));
    }
  }
  macro_links_.clear();
}

void TopicIndex::OrderBrowseSequence() {
  std::vector<size_t> sequence;
  for (size_t i = 0; i < topics_.size(); ++i) {
    if (!platform::Trim(topics_[i].browse).empty()) sequence.push_back(i);
  }
  std::vector<std::pair<std::string, std::string>> keys(topics_.size());
  for (size_t i : sequence) keys[i] = BrowseKey(topics_[i].browse);
  std::stable_sort(sequence.begin(), sequence.end(),
                   [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  for (size_t k = 1; k < sequence.size(); ++k) {
    const size_t before = sequence[k - 1];
    const size_t after = sequence[k];
    if (keys[before].first != keys[after].first) continue;
    topics_[before].next = after;
    topics_[after].previous = before;
  }
}

std::optional<size_t> TopicIndex::TopicOfPage(size_t document, size_t page) const {
  const auto it = by_page_.find({document, page});
  if (it == by_page_.end()) return std::nullopt;
  return it->second;
}

std::optional<size_t> TopicIndex::FindContext(const std::string& context,
                                              size_t from_document) const {
  const auto it = contexts_.find(Key(platform::Trim(context)));
  if (it == contexts_.end()) return std::nullopt;
  for (size_t topic : it->second) {
    if (topics_[topic].document == from_document) return topic;
  }
  return it->second.front();
}

std::vector<size_t> TopicIndex::FindKeywords(const std::vector<std::string>& keywords) const {
  std::set<size_t> hits;
  for (const std::string& keyword : keywords) {
    const auto it = a_keywords_.find(Key(keyword));
    if (it != a_keywords_.end()) hits.insert(it->second.begin(), it->second.end());
  }
  return {hits.begin(), hits.end()};
}

Destination TopicIndex::Resolve(const rtf::Link& link, size_t from_document) const {
  Destination to;
  if (link.kind == rtf::LinkKind::Macro) {
    const std::optional<std::vector<std::string>> keywords = ALinkKeywords(link.context);
    if (!keywords) {
      to.note = "Help macro " + link.context;
      return to;
    }
    const std::vector<size_t> hits = FindKeywords(*keywords);
    if (hits.empty()) {
      to.note = "No topic has the keyword " + Joined(*keywords);
    } else if (hits.size() == 1) {
      to.kind = Destination::Kind::Topic;
      to.index = hits.front();
      to.note = Joined(*keywords);
    } else {
      // Every ALink of a topic was seen by Finish; a macro from anywhere else goes to the
      // first topic found.
      const auto list = list_of_hits_.find(hits);
      to.kind = list == list_of_hits_.end() ? Destination::Kind::Topic : Destination::Kind::List;
      to.index = list == list_of_hits_.end() ? hits.front() : list->second;
      to.note = Joined(*keywords);
    }
    return to;
  }
  if (!link.file.empty()) {
    to.note = "Topic " + link.context + " of the help file " + link.file;
    return to;
  }
  const std::optional<size_t> topic = FindContext(link.context, from_document);
  if (!topic) {
    to.note = "No topic defines " + link.context;
    return to;
  }
  to.kind = Destination::Kind::Topic;
  to.index = *topic;
  to.note = platform::Trim(link.context);
  for (size_t i = 1; i < topics_[*topic].ids.size(); ++i) {
    if (platform::SameText(topics_[*topic].ids[i], to.note)) to.anchor = topics_[*topic].ids[i];
  }
  return to;
}

}  // namespace scrivet::html
