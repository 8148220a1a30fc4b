/*
 * Numbers the topics of all documents in one sequence and turns resolved links into pages or
 * lists. AddDocument fills the link index and the topic entries and sets macro links aside. Finish
 * can resolve those only once every document is in, since an ALink may reach topics of a later
 * one. Resolve then picks a topic, a list made by Finish, or a note.
 */
#include "html/TopicIndex.h"

#include <algorithm>

#include "platform/Text.h"

namespace scrivet::html {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ";") + word;
  return text;
}

// "group:number" in the browse footnote; text without a colon is a number of the unnamed
// group. "auto" numbers compare equal, so such topics keep the project's order.
std::pair<std::string, std::string> BrowseKey(const std::string& browse) {
  // "Nav:010" gives the link key of "Nav" and the number "010". Numbers are compared as text, so
  // "10" sorts before "9", and the empty number of "auto" sorts before both.
  const size_t colon = browse.find(':');
  std::string group = colon == std::string::npos ? "" : rtf::LinkKey(browse.substr(0, colon));
  std::string number = colon == std::string::npos ? browse : browse.substr(colon + 1);
  if (platform::SameText(platform::Trim(number), "auto")) number.clear();
  return {std::move(group), std::move(number)};
}

}  // namespace

void TopicIndex::AddDocument(const std::vector<rtf::Topic>& topics) {
  const size_t document = links_.AddDocument(topics);
  // Taken before the topics are added, so it is where this document starts: after a document of
  // three topics the next starts at 3, and its topic 1 is number 4 overall. Global relies on the
  // document numbers of links_ matching positions here.
  first_topic_.push_back(topics_.size());
  for (const rtf::Topic& topic : topics) {
    TopicEntry entry;
    entry.document = document;
    entry.page = topic.page;
    for (const rtf::ContextDefinition& context : topic.contexts) {
      if (!context.name.empty()) entry.ids.push_back(context.name);
    }
    // Claimed once per topic, because each call takes another name, and before the title, which
    // falls back to it.
    entry.file = names_.Claim(entry.ids.empty() ? "" : entry.ids.front());
    entry.title = !topic.title.empty() ? topic.title
                  : !entry.ids.empty() ? entry.ids.front()
                                       : entry.file;
    entry.keywords = topic.keywords;
    entry.browse = topic.browse;
    // The size before push_back is the index this topic is about to get.
    by_page_.emplace(std::make_pair(document, topic.page), topics_.size());
    topics_.push_back(std::move(entry));
    for (const rtf::Link& link : topic.links) {
      if (link.kind == rtf::LinkKind::Macro) macro_links_.push_back(link);
    }
  }
}

void TopicIndex::Finish() {
  OrderBrowseSequence();
  for (const rtf::Link& link : macro_links_) {
    std::vector<size_t> hits = Found(links_.Resolve(link));
    // A single hit is linked directly and needs no list. ALinks that find the same topics share
    // one list, even when their keywords differ.
    if (hits.size() < 2 || list_of_hits_.contains(hits)) continue;
    // The map copies hits and takes the coming list's number, so this must precede the move into
    // lists_.
    list_of_hits_.emplace(hits, lists_.size());
    lists_.push_back(std::move(hits));
  }
  macro_links_.clear();
}

void TopicIndex::OrderBrowseSequence() {
  std::vector<size_t> sequence;
  for (size_t i = 0; i < topics_.size(); ++i) {
    // Topics with a blank browse text stay out of the sequence and keep no neighbours.
    if (!platform::Trim(topics_[i].browse).empty()) sequence.push_back(i);
  }
  // Indexed by topic number, not by place in the sequence, so the keys stay valid while the
  // sequence is sorted.
  std::vector<std::pair<std::string, std::string>> keys(topics_.size());
  for (size_t i : sequence) keys[i] = BrowseKey(topics_[i].browse);
  std::stable_sort(sequence.begin(), sequence.end(),
                   [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  for (size_t k = 1; k < sequence.size(); ++k) {
    const size_t before = sequence[k - 1];
    const size_t after = sequence[k];
    // The chain breaks between groups: of (a,1), (a,2), (b,1) only the first two are joined.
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
  const std::optional<rtf::TopicRef> ref =
      links_.FindContext(platform::Trim(context), from_document);
  if (!ref) return std::nullopt;
  return Global(*ref);
}

std::vector<size_t> TopicIndex::Found(const rtf::Resolution& where) const {
  std::vector<size_t> hits;
  for (const rtf::TopicRef& ref : where.topics) hits.push_back(Global(ref));
  // Sorted and without repeats, the hits serve as a key: the same topics found in another order
  // lead to the same list, and a topic found twice counts once.
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

Destination TopicIndex::Resolve(const rtf::Link& link, size_t from_document) const {
  const rtf::Resolution where = links_.Resolve(link, from_document);
  Destination to;
  switch (where.kind) {
    case rtf::Resolution::Kind::Macro:
      to.note = "Help macro " + link.context;
      return to;
    case rtf::Resolution::Kind::OtherFile:
      to.note = "Topic " + link.context + " of the help file " + link.file;
      return to;
    case rtf::Resolution::Kind::Undefined:
      to.note = "No topic defines " + link.context;
      return to;
    case rtf::Resolution::Kind::ALink: {
      const std::vector<size_t> hits = Found(where);
      // This also guards the front() below, which needs at least one hit.
      if (hits.empty()) {
        to.note = "No topic has the keyword " + Joined(where.keywords);
        return to;
      }
      // Every ALink of a topic was seen by Finish; a macro from anywhere else goes to the
      // first topic found.
      const auto list = list_of_hits_.find(hits);
      const bool several = hits.size() > 1 && list != list_of_hits_.end();
      to.kind = several ? Destination::Kind::List : Destination::Kind::Topic;
      to.index = several ? list->second : hits.front();
      to.note = Joined(where.keywords);
      return to;
    }
    case rtf::Resolution::Kind::Topic:
      break;
  }
  to.kind = Destination::Kind::Topic;
  // Only a resolution of kind Topic gets here, and it must carry at least one topic.
  to.index = Global(where.topics.front());
  to.note = platform::Trim(link.context);
  const std::vector<std::string>& ids = topics_[to.index].ids;
  // Starts at 1 because the first id stands for the page itself and needs no anchor. Link keys are
  // compared, but the anchor takes the spelling of the definition.
  for (size_t i = 1; i < ids.size(); ++i) {
    if (rtf::LinkKey(ids[i]) == rtf::LinkKey(to.note)) to.anchor = ids[i];
  }
  return to;
}

}  // namespace scrivet::html
