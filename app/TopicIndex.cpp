/*
 * Works in two stages: Add collects the names of each topic, then a single Finish files them in
 * the link index and reduces them to the entries that the page lookups read.
 */
#include "app/TopicIndex.h"

#include <algorithm>

#include "platform/Text.h"

namespace scrivet::rtfview {

void TopicIndex::Add(rtf::Topic topic) {
  // Only the names that links are resolved by stay, to keep a large document's index small.
  rtf::Topic kept;
  kept.page = topic.page;
  kept.title = std::move(topic.title);
  kept.a_keywords = std::move(topic.a_keywords);
  kept.contexts.resize(topic.contexts.size());
  for (size_t i = 0; i < topic.contexts.size(); ++i) {
    kept.contexts[i].name = std::move(topic.contexts[i].name);
  }
  topics_.push_back(std::move(kept));
}

void TopicIndex::Finish() {
  // Has to run before topics_ is emptied below. The entries keep the same order, because PageOf
  // uses a reference's topic number as an index into them.
  index_.AddDocument(topics_);
  entries_.reserve(topics_.size());
  for (const rtf::Topic& topic : topics_) {
    entries_.push_back(
        {topic.page, platform::Trim(topic.title),
         topic.contexts.empty() ? std::string() : rtf::LinkKey(topic.contexts.front().name)});
  }
  // The swap releases the storage, which clear() would keep.
  std::vector<rtf::Topic>().swap(topics_);
}

std::optional<size_t> TopicIndex::Context(std::string_view name) const {
  if (auto ref = index_.FindContext(name)) return PageOf(*ref);
  return std::nullopt;
}

const TopicIndex::Entry* TopicIndex::EntryOn(size_t page) const {
  // Relies on topics having been added in rising page order. With entries on pages 0, 2 and 5,
  // page 3 lands on 5 and gives null.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), page,
                             [](const Entry& entry, size_t p) { return entry.page < p; });
  return it == entries_.end() || it->page != page ? nullptr : &*it;
}

std::string TopicIndex::Title(size_t page) const {
  const Entry* entry = EntryOn(page);
  return entry == nullptr ? std::string() : entry->title;
}

std::string TopicIndex::FirstContext(size_t page) const {
  const Entry* entry = EntryOn(page);
  return entry == nullptr ? std::string() : entry->first_context;
}

}  // namespace scrivet::rtfview
