#pragma once
// The fonts, sizes and colours of the documents' runs as classes of the site's one
// stylesheet: "fN" for a font with a size, "cN" for a colour, numbered document by document
// in the project's order (within a document in table order), so every page refers to the same
// rule for the same look.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rtf/Document.h"

namespace scrivet::html {

// The font and size pairs and the colours a document's visible runs use, by table number.
struct UsedFormats {
  std::set<std::pair<int32_t, int32_t>> fonts;  // (\f, \fs)
  std::set<int32_t> colours;                    // \cf
};

void CollectFormats(const rtf::Page& page, UsedFormats& used);

class SiteStyles {
 public:
  // Documents in the project's order, each with its font and colour tables.
  void AddDocument(const rtf::Document& tables, const UsedFormats& used);

  // The class of the run's font and size, and of its colour ("" for "auto" or a colour the
  // table does not have).
  const std::string& FontClass(size_t document, const rtf::CharFormat& format) const;
  const std::string& ColourClass(size_t document, const rtf::CharFormat& format) const;

  // The rules of every class.
  std::string Css() const;

 private:
  const std::string& ClassFor(std::map<std::string, std::string>& classes, const std::string& rule,
                              char letter);

  struct DocumentClasses {
    std::map<std::pair<int32_t, int32_t>, std::string> fonts;
    std::map<int32_t, std::string> colours;
  };
  std::vector<DocumentClasses> documents_;
  std::map<std::string, std::string> font_classes_;         // rule -> class
  std::map<std::string, std::string> colour_classes_;       // rule -> class
  std::vector<std::pair<std::string, std::string>> rules_;  // class, rule in order of first use
};

}  // namespace scrivet::html
