#pragma once
// Where the links of one document lead: the pages that define each context string (# footnote,
// letter case ignored, the first definition wins), the pages whose A footnote holds each
// keyword, and each page's title ($ footnote). Filled topic by topic while the document is
// read, asked when a link is followed or pointed at.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/HelpTopics.h"

namespace scrivet::rtfview {

class TopicIndex {
 public:
  void Add(const rtf::Topic& topic);
  // The number of topics added.
  size_t Size() const { return size_; }

  // The page of the topic that defines the context string.
  std::optional<size_t> Context(std::string_view name) const;
  // The pages of the topics that hold any of the keywords in an A footnote, in page order,
  // each once.
  std::vector<size_t> Keywords(const std::vector<std::string>& keywords) const;
  // The title of the topic on the page, empty when it has none.
  std::string Title(size_t page) const;
  // The first context string the topic on the page defines, empty when it defines none: what
  // finds the same topic again in a document generated anew.
  std::string FirstContext(size_t page) const;

 private:
  struct PageNames {
    std::string title;
    std::string first_context;
  };
  std::unordered_map<std::string, size_t> contexts_;  // lower case
  std::unordered_map<std::string, std::vector<size_t>> keywords_;
  std::unordered_map<size_t, PageNames> pages_;
  size_t size_ = 0;
};

}  // namespace scrivet::rtfview
