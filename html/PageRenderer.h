#pragma once
// One topic as an HTML page, from the RTF reader's model: each visible run with its font, size,
// colour, bold, italic and underline, paragraphs with their indents and alignment, tabs as
// spacing, the topic's leading \keepn paragraphs as the page's header band, hotspots as links
// and bitmap references as images. Hidden text and footnotes are not shown.

#include <cstddef>
#include <string>
#include <string_view>

#include "html/BitmapStore.h"
#include "html/ClassLinks.h"
#include "html/SiteStyles.h"
#include "html/TopicIndex.h"
#include "rtf/Document.h"

namespace scrivet::html {

class PageRenderer {
 public:
  // With classes, a class page ends with its links into the class hierarchy.
  PageRenderer(const TopicIndex& index, const SiteStyles& styles, BitmapStore& bitmaps,
               const ClassLinks* classes = nullptr)
      : index_(index), styles_(styles), bitmaps_(bitmaps), classes_(classes) {}

  // The page of topic `topic`, whose page in its document is `page`.
  std::string Render(const rtf::Page& page, size_t topic) const;

 private:
  const TopicIndex& index_;
  const SiteStyles& styles_;
  BitmapStore& bitmaps_;
  const ClassLinks* classes_;
};

// The href of a destination from a page in topics/ ("../" when from_topics, "" from the
// site's folder); empty for a link that stays text.
std::string HrefOf(const Destination& to, const TopicIndex& index, bool from_topics);

// What a bitmap reference stands for, as its alternative text: the file's name without folder
// and extension, in lower-case words ("ReadOnly.bmp" -> "read only").
std::string BitmapMeaning(std::string_view reference);

// "topics/<file>.html", the topic's page in the site.
std::string TopicPath(const TopicIndex& index, size_t topic);

// The file name of list page n ("found-1.html") in the site's folder.
std::string ListFileName(size_t list);

}  // namespace scrivet::html
