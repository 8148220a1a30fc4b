#pragma once
// The elements that carry a run's formatting and the CSS of a paragraph's.

#include <string>

#include "rtf/Document.h"

namespace scrivet::html {

// Opening and closing elements for bold, italic, underline, strike-through, superscript and
// subscript; `as_link` leaves out the underlines and strike-through that mark a hotspot.
std::string OpenTags(const rtf::CharFormat& format, bool as_link);
std::string CloseTags(const rtf::CharFormat& format, bool as_link);

// "margin-left:24px;text-indent:-12px;margin-top:6px;text-align:center" for the paragraph's
// indents, spacing, tab width and alignment, or empty.
std::string ParagraphStyle(const rtf::ParagraphFormat& format);

}  // namespace scrivet::html
