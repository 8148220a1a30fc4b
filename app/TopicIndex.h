#pragma once
// Where the links of one document lead, by the link rules of the help sources (rtf/Links.h):
// the document's topics, filed as the document is read page by page, and their link index.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/HelpTopics.h"
#include "rtf/Links.h"

namespace scrivet::rtfview {

class TopicIndex {
 public:
  // Keeps the topic's names (its links and bitmaps are not needed here).
  void Add(rtf::Topic topic);
  // Files the topics added in the link index; before, nothing resolves.
  void Finish();

  // The number of topics added.
  size_t Size() const { return topics_.size(); }
  // Where the link leads.
  rtf::Resolution Resolve(const rtf::Link& link) const { return index_.Resolve(link); }
  // The page of a topic that a resolution names.
  size_t PageOf(const rtf::TopicRef& ref) const { return topics_[ref.topic].page; }
  // The page of the topic that defines the context string.
  std::optional<size_t> Context(std::string_view name) const;
  // The title of the topic on the page, empty when it has none.
  std::string Title(size_t page) const;
  // The first context string the topic on the page defines (in its compare form), empty when
  // it defines none: what finds the same topic again in a document generated anew.
  std::string FirstContext(size_t page) const;

 private:
  const rtf::Topic* TopicOn(size_t page) const;

  std::vector<rtf::Topic> topics_;
  std::unordered_map<size_t, size_t> topic_of_page_;
  rtf::LinkIndex index_;
};

}  // namespace scrivet::rtfview
