/*
 * Rewrites UTF-8 text as pure ASCII for HTML and for CSS strings. Both writers walk the text
 * through the same decoder, which moves an index over the bytes and hands out one character at a
 * time, with U+FFFD for broken or forbidden input. Escape shows that replacement as a character
 * reference, while CssString drops it.
 */
#include "html/HtmlText.h"

#include <cstdint>
#include <cstdio>

namespace scrivet::html {
namespace {

// Decodes the UTF-8 character at text[at], moving at past it; a broken sequence gives kBroken
// for its first byte. The reader only produces valid UTF-8; this keeps any other input safe.
constexpr char32_t kBroken = 0x110000;

char32_t DecodeCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t first = byte(at);
  size_t length = first < 0x80           ? 1
                  : (first >> 5) == 0x6  ? 2
                  : (first >> 4) == 0xE  ? 3
                  : (first >> 3) == 0x1E ? 4
                                         : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return kBroken;
  }
  // The mask keeps the payload bits of the first byte: for three bytes 0x7F >> 3 is 0x0F, so E2 82
  // AC starts with 2 and ends as U+20AC.
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      // Only the first byte is passed over, so C3 41 gives one broken character and then a
      // readable "A".
      ++at;
      return kBroken;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return c;
}

bool Forbidden(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || (c >= 0x80 && c < 0xA0) ||
         (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
}

bool AppendEntity(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return true;
    case '<':
      out += "&lt;";
      return true;
    case '>':
      out += "&gt;";
      return true;
    case '"':
      out += "&quot;";
      return true;
    case '\'':
      out += "&#39;";
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace detail {

char32_t NextCharacter(std::string_view text, size_t& at) {
  const char32_t c = DecodeCharacter(text, at);
  // kBroken lies just above U+10FFFF, so the range check turns it into U+FFFD too.
  return Forbidden(c) ? 0xFFFD : c;
}

}  // namespace detail

std::string Escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = detail::NextCharacter(utf8, at);
    if (c >= 0x80) {
      out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    } else if (!AppendEntity(out, static_cast<char>(c))) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string CssString(std::string_view name) {
  std::string out = "'";
  ForEachCharacter(name, [&](char32_t c) {
    if (c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == ';' ||
        c < 0x20 || c == 0xFFFD) {
      return;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      return;
    }
    char code[12];
    // The space ends the escape; without it the "b" of "\FC b" would be read as another hex digit.
    std::snprintf(code, sizeof code, "\\%X ", static_cast<unsigned>(c));
    out += code;
  });
  return out + "'";
}

}  // namespace scrivet::html
