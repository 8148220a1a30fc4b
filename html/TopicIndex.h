#pragma once
// Every topic of the site and where its links lead. Filled with the topics of each document in
// the project's order, then finished once; after that it is read only and can be shared by
// threads that render pages.
//
// Links follow the shared link rules (rtf/Links.h): a jump or popup leads to the page of the
// topic that defines its context string, an ALink to the one topic found or, when there are
// several, to a list page of them. Anything else stays text, with a note that says what it was.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "html/TopicFileNames.h"
#include "rtf/HelpTopics.h"
#include "rtf/Links.h"

namespace scrivet::html {

struct TopicEntry {
  size_t document = 0;
  size_t page = 0;   // index in the document's pages
  std::string file;  // the page's name in topics/, without ".html"
  std::vector<std::string> ids;
  std::string title;                  // "$", else the first id
  std::vector<std::string> keywords;  // "K"
  std::string browse;                 // "+"
  std::optional<size_t> previous;     // in the browse sequence
  std::optional<size_t> next;
};

struct Destination {
  enum class Kind { Topic, List, Text };
  Kind kind = Kind::Text;
  size_t index = 0;    // of the topic or the list
  std::string anchor;  // the context string as defined; empty for the topic's first
  std::string note;    // what a link that stays text was, or the target's context string
};

class TopicIndex {
 public:
  // The next document's topics; documents are numbered from 0 in the order they are added.
  void AddDocument(const std::vector<rtf::Topic>& topics);
  // Orders the browse sequence and gathers the list pages of the ALinks seen.
  void Finish();

  const std::vector<TopicEntry>& Topics() const { return topics_; }
  // The topics of each list page, in the project's order.
  const std::vector<std::vector<size_t>>& Lists() const { return lists_; }
  std::optional<size_t> TopicOfPage(size_t document, size_t page) const;

  Destination Resolve(const rtf::Link& link, size_t from_document) const;

  // The topic that defines context: in document from_document when it has one, else the
  // first in the project's order.
  std::optional<size_t> FindContext(const std::string& context,
                                    size_t from_document = SIZE_MAX) const;

 private:
  size_t Global(const rtf::TopicRef& ref) const { return first_topic_[ref.document] + ref.topic; }
  // The topics found, in the project's order.
  std::vector<size_t> Found(const rtf::Resolution& where) const;
  void OrderBrowseSequence();

  rtf::LinkIndex links_;
  std::vector<size_t> first_topic_;  // per document: index of its first topic in topics_
  std::vector<TopicEntry> topics_;
  std::vector<rtf::Link> macro_links_;  // until Finish
  std::map<std::pair<size_t, size_t>, size_t> by_page_;
  std::vector<std::vector<size_t>> lists_;
  std::map<std::vector<size_t>, size_t> list_of_hits_;
  TopicFileNames names_;
};

}  // namespace scrivet::html
