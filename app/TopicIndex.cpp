#include "app/TopicIndex.h"

#include <algorithm>

#include "platform/Text.h"

namespace scrivet::rtfview {
namespace {

std::string Key(std::string_view name) {
  return platform::LowerCase(platform::Trim(name));
}

}  // namespace

void TopicIndex::Add(const rtf::Topic& topic) {
  ++size_;
  for (const rtf::ContextDefinition& context : topic.contexts) {
    contexts_.emplace(Key(context.name), topic.page);  // emplace keeps the first definition
  }
  for (const std::string& keyword : topic.a_keywords) {
    std::vector<size_t>& pages = keywords_[Key(keyword)];
    if (pages.empty() || pages.back() != topic.page) pages.push_back(topic.page);
  }
  PageNames names{platform::Trim(topic.title), {}};
  if (!topic.contexts.empty()) names.first_context = Key(topic.contexts.front().name);
  if (!names.title.empty() || !names.first_context.empty()) {
    pages_.emplace(topic.page, std::move(names));
  }
}

std::optional<size_t> TopicIndex::Context(std::string_view name) const {
  auto it = contexts_.find(Key(name));
  if (it == contexts_.end()) return std::nullopt;
  return it->second;
}

std::vector<size_t> TopicIndex::Keywords(const std::vector<std::string>& keywords) const {
  std::vector<size_t> pages;
  for (const std::string& keyword : keywords) {
    auto it = keywords_.find(Key(keyword));
    if (it != keywords_.end()) pages.insert(pages.end(), it->second.begin(), it->second.end());
  }
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

std::string TopicIndex::Title(size_t page) const {
  auto it = pages_.find(page);
  return it == pages_.end() ? std::string() : it->second.title;
}

std::string TopicIndex::FirstContext(size_t page) const {
  auto it = pages_.find(page);
  return it == pages_.end() ? std::string() : it->second.first_context;
}

}  // namespace scrivet::rtfview
