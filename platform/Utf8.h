#pragma once
// UTF-8, the one set of rules for the whole system: what counts as valid (shortest forms only,
// no surrogate halves, nothing above U+10FFFF), reading one character and writing one.

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivet::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the valid UTF-8 character that starts at text[at] (1 for ASCII), its code point in
// code; 0 when the bytes there are no valid UTF-8 character (code is then unspecified).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code);

// True when every byte of text belongs to a valid UTF-8 character.
bool IsValidUtf8(std::string_view text);

// Appends c in UTF-8; a surrogate half or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Removes the last character of s (the bytes from its last non-continuation byte) and returns
// it; empty when s is empty.
std::string PopLastUtf8(std::string& s);

}  // namespace scrivet::platform
