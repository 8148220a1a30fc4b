#pragma once
// Small sites built in memory: RTF documents written from topic snippets, the site's files
// kept in a map by path.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "html/SiteInput.h"
#include "html/SiteWriter.h"

namespace html_test {

class MemoryOutput : public scrivet::html::SiteOutput {
 public:
  void Write(const std::string& path, std::string_view bytes) override {
    files[path] = std::string(bytes);
  }
  std::map<std::string, std::string> files;
};

// A document with Arial (f0), Courier New (f1) and colours 1 black, 2 navy around the body.
std::string Document(std::string_view body);

// A topic: # id (more ids after ";" as further # footnotes), $ title, then the body and \page.
std::string Topic(std::string_view ids, std::string_view title, std::string_view body,
                  std::string_view more_footnotes = "");

// The site of the documents (named "A.rtf", "B.rtf", ...).
std::map<std::string, std::string> BuildSite(
    const std::vector<std::string>& documents,
    std::vector<scrivet::html::ContentsEntry> contents = {},
    std::vector<std::string> bitmap_folders = {});

// The part of a topic page inside <main> (the band left out).
std::string MainOf(const std::string& page);
// The part inside <header class="band"> after the navigation bar.
std::string BandOf(const std::string& page);

}  // namespace html_test
