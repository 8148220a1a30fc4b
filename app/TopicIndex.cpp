#include "app/TopicIndex.h"

#include "platform/Text.h"

namespace scrivet::rtfview {

void TopicIndex::Add(rtf::Topic topic) {
  // Only the names that links are resolved by stay, to keep a large document's index small.
  topic.links = {};
  topic.bitmaps = {};
  topic.keywords = {};
  topic.entry_macros = {};
  for (rtf::ContextDefinition& context : topic.contexts) context.origin = {};
  topic_of_page_.emplace(topic.page, topics_.size());
  topics_.push_back(std::move(topic));
}

void TopicIndex::Finish() {
  index_.AddDocument(topics_);
}

std::optional<size_t> TopicIndex::Context(std::string_view name) const {
  if (auto ref = index_.FindContext(name)) return PageOf(*ref);
  return std::nullopt;
}

const rtf::Topic* TopicIndex::TopicOn(size_t page) const {
  auto it = topic_of_page_.find(page);
  return it == topic_of_page_.end() ? nullptr : &topics_[it->second];
}

std::string TopicIndex::Title(size_t page) const {
  const rtf::Topic* topic = TopicOn(page);
  return topic == nullptr ? std::string() : platform::Trim(topic->title);
}

std::string TopicIndex::FirstContext(size_t page) const {
  const rtf::Topic* topic = TopicOn(page);
  if (topic == nullptr || topic->contexts.empty()) return {};
  return rtf::LinkKey(topic->contexts.front().name);
}

}  // namespace scrivet::rtfview
