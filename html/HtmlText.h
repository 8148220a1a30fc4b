#pragma once
// Text as it goes into HTML. Model text is UTF-8; what a page shows is escaped so that no
// character of a document can open markup, and characters HTML forbids in text (control codes
// other than tab and line feed) become U+FFFD.

#include <string>
#include <string_view>

namespace scrivet::html {

// Text for element content and attribute values: & < > " ' as entities.
std::string Escape(std::string_view utf8);

// As Escape, and every character outside ASCII as a character reference "&#N;", for files
// that are read in a code page rather than as UTF-8 (the HTML Help contents and index).
std::string EscapeAscii(std::string_view utf8);

// A font name as a quoted CSS string, with the characters that could end the string or the
// attribute left out.
std::string CssString(std::string_view name);

}  // namespace scrivet::html
