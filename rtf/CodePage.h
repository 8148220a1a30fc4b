#pragma once
// Text in the document model is UTF-8. Bytes of the document are decoded from its code page:
// Windows-1252 is read exactly; any other code page is read as Windows-1252 (the reader leaves
// a note), which keeps every ASCII character and every \uN character right.

#include <cstdint>
#include <string>

namespace scrivet::rtf {

inline constexpr int kWindows1252 = 1252;

// The Unicode character of one byte in Windows-1252. The five bytes that Windows-1252 leaves
// undefined map to the C1 control characters of the same value, as Windows itself does.
char32_t DecodeWindows1252(uint8_t byte);

// Appends c in UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Removes the last UTF-8 character of s and returns it (empty when s is empty).
std::string PopLastUtf8(std::string& s);

}  // namespace scrivet::rtf
