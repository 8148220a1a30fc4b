#pragma once
// Every topic of the site and where its links lead. Filled with the topics of each document in
// the project's order, then finished once; after that it is read only and can be shared by
// threads that render pages.
//
// Jumps and popups lead to the topic that defines their context string (letter case ignored):
// the definition in the link's own document first, else the first in the project's order.
// ALink macros lead to the one topic whose A footnote holds one of their keywords, or to a list
// page of the topics found when there are several. Anything else stays text, with a note that
// says what it was.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "html/TopicFileNames.h"
#include "rtf/HelpTopics.h"

namespace scrivet::html {

struct TopicEntry {
  size_t document = 0;
  size_t page = 0;   // index in the document's pages
  std::string file;  // the page's name in topics/, without ".html"
  std::vector<std::string> ids;
  std::string title;                    // "$", else the first id
  std::vector<std::string> keywords;    // "K"
  std::vector<std::string> a_keywords;  // "A"
  std::string browse;                   // "+"
  std::optional<size_t> previous;       // in the browse sequence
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
  void Add(size_t document, const rtf::Topic& topic);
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
  std::vector<size_t> FindKeywords(const std::vector<std::string>& keywords) const;
  void OrderBrowseSequence();

  std::vector<TopicEntry> topics_;
  std::vector<std::vector<rtf::Link>> macro_links_;        // per topic, until Finish
  std::map<std::string, std::vector<size_t>> contexts_;    // lower case
  std::map<std::string, std::vector<size_t>> a_keywords_;  // lower case
  std::map<std::pair<size_t, size_t>, size_t> by_page_;
  std::vector<std::vector<size_t>> lists_;
  std::map<std::vector<size_t>, size_t> list_of_hits_;
  TopicFileNames names_;
};

}  // namespace scrivet::html
