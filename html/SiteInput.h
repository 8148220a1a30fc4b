#pragma once
// What the site is made of: the documents of a linked help project, as RTF bytes in the
// project's order, and its contents as the contents file lists them. Any linked project maps
// onto this; the writer reads the documents with the shared RTF reader.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::html {

struct SiteDocument {
  std::string name;      // for messages: the document's file name
  std::string_view rtf;  // the linked document as the project writes it (held by the caller)
};

// One line of the contents: a book (no id) or a topic, at a level from 1.
struct ContentsEntry {
  int level = 1;
  std::string title;  // UTF-8
  std::string id;     // the context string after linking; empty for a book
};

// One class of the class hierarchy, in the order of the tree: a class is followed by the
// classes derived from it, one level deeper (roots at depth 0).
struct HierarchyLine {
  size_t depth = 0;
  std::string id;  // the class topic's context string
};

struct SiteInput {
  std::string name;  // the project's name: title of the site and name of the HTML Help files
  std::vector<SiteDocument> documents;
  std::vector<ContentsEntry> contents;
  std::string hierarchy_id;  // the topic of the class hierarchy; empty: none
  std::vector<HierarchyLine> hierarchy;
  // Folders searched for bitmap files, in order.
  std::vector<std::string> bitmap_folders;
};

}  // namespace scrivet::html
