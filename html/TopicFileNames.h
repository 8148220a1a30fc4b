#pragma once
// File names of the topic pages: the topic's first context string, made a name that every
// file system and the HTML Help compiler take, and distinct from every name given before
// without regard to letter case.

#include <set>
#include <string>
#include <string_view>

namespace scrivet::html {

class TopicFileNames {
 public:
  // The name without ".html" for a topic whose first context string is id (empty for a topic
  // without one).
  std::string Claim(std::string_view id);

 private:
  std::set<std::string> taken_;  // lower case
  size_t unnamed_ = 0;
};

}  // namespace scrivet::html
