#pragma once
// Where the links of one document lead, by the link rules of the help sources (rtf/Links.h):
// the document's topics, filed as the document is read page by page, and their link index.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/HelpTopics.h"
#include "rtf/Links.h"

namespace scrivet::rtfview {

class TopicIndex {
 public:
  // Keeps the topic's title and the names links are resolved by.
  void Add(rtf::Topic topic);
  // Files the topics added in the link index; before, nothing resolves.
  void Finish();

  // The number of topics added.
  size_t Size() const { return topics_.size() + entries_.size(); }
  // Where the link leads.
  rtf::Resolution Resolve(const rtf::Link& link) const { return index_.Resolve(link); }
  // The page of a topic that a resolution names.
  size_t PageOf(const rtf::TopicRef& ref) const { return entries_[ref.topic].page; }
  // The page of the topic that defines the context string.
  std::optional<size_t> Context(std::string_view name) const;
  // The title of the topic on the page, empty when it has none.
  std::string Title(size_t page) const;
  // The first context string the topic on the page defines (in its compare form), empty when
  // it defines none: what finds the same topic again in a document generated anew.
  std::string FirstContext(size_t page) const;

 private:
  // What is kept of a topic once its names are filed: a large document has tens of thousands.
  struct Entry {
    size_t page = 0;
    std::string title;          // trimmed
    std::string first_context;  // in its compare form
  };
  const Entry* EntryOn(size_t page) const;

  std::vector<rtf::Topic> topics_;  // until Finish
  std::vector<Entry> entries_;      // from Finish on, in the order of their pages
  rtf::LinkIndex index_;
};

}  // namespace scrivet::rtfview
