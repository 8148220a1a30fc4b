#pragma once
// The class hierarchy on the site: the link from the contents page to the hierarchy page (the
// contents document's topic of it), and at the end of each class page a link to that page with
// the classes derived from the class.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "html/SiteInput.h"
#include "html/TopicIndex.h"

namespace scrivet::html {

class ClassLinks {
 public:
  ClassLinks(const SiteInput& input, const TopicIndex& index);

  // A paragraph that links the hierarchy page from a page in the site's folder; empty when the
  // site has none.
  std::string HierarchyParagraph() const;
  // The end of the page of topic `topic` when it is a class of the hierarchy: the hierarchy link
  // and, when it has some, the derived classes; empty for any other topic.
  std::string ForTopic(size_t topic) const;

 private:
  const TopicIndex& index_;
  std::optional<size_t> hierarchy_;             // the hierarchy page's topic
  std::vector<size_t> topics_;                  // per line of the hierarchy: its topic, or none
  std::vector<std::vector<size_t>> derived_;    // per line: the lines one level under it
  std::unordered_map<size_t, size_t> line_of_;  // topic -> its line
};

}  // namespace scrivet::html
