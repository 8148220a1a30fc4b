#pragma once
// Text as it goes into HTML. Model text is UTF-8; what a page shows is escaped so that no
// character of a document can open markup, and characters HTML forbids in text (control codes
// other than tab and line feed) become U+FFFD.

#include <string>
#include <string_view>

namespace scrivet::html {

// Text for element content and attribute values: & < > " ' as entities and every character
// outside ASCII as a character reference "&#N;". Every file of the site is ASCII so, since the
// viewers of the compiled HTML Help file read pages, contents and index in the file's code
// page whatever the page declares.
std::string Escape(std::string_view utf8);

// A font name as a quoted CSS string, with the characters that could end the string or the
// attribute left out and those outside ASCII as CSS escapes ("\FC ").
std::string CssString(std::string_view name);

// Each character of UTF-8 text in turn (U+FFFD for a broken sequence and for what HTML forbids
// in text: control codes other than tab and line feed).
template <typename Visit>
void ForEachCharacter(std::string_view utf8, Visit&& visit);

namespace detail {
char32_t NextCharacter(std::string_view text, size_t& at);
}

template <typename Visit>
void ForEachCharacter(std::string_view utf8, Visit&& visit) {
  for (size_t at = 0; at < utf8.size();) visit(detail::NextCharacter(utf8, at));
}

}  // namespace scrivet::html
