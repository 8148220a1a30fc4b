#pragma once
// The CSS and elements that carry a run's and a paragraph's RTF formatting.

#include <string>

#include "rtf/Document.h"

namespace scrivet::html {

// "font-family:...;font-size:10pt;color:#rrggbb" for the run's font, size and colour (no
// colour when `with_colour` is false or the colour is "auto").
std::string RunStyle(const rtf::Document& tables, const rtf::CharFormat& format, bool with_colour);

// Opening and closing elements for bold, italic, underline, strike-through, superscript and
// subscript; `as_link` leaves out the underlines and strike-through that mark a hotspot.
std::string OpenTags(const rtf::CharFormat& format, bool as_link);
std::string CloseTags(const rtf::CharFormat& format, bool as_link);

// "margin-left:24px;text-indent:-12px;text-align:center" for the paragraph, or empty.
std::string ParagraphStyle(const rtf::ParagraphFormat& format);

}  // namespace scrivet::html
