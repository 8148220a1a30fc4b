/*
 * Turns comment text into escaped RTF. AppendDecoded hands text without ampersands or control
 * characters straight to the escaper; otherwise it gathers decoded characters in a buffer and
 * escapes them in pieces. An ampersand that ReadEntity refuses stays ordinary text. EndOfSpacedRun
 * only measures, so that callers can take several words as one piece.
 */
#include "generator/Description_Text.h"

#include <cstdint>
#include <optional>

namespace scrivet::generator::description_text {

namespace {

constexpr size_t npos = std::string_view::npos;

// The character an entity at Text[At] ("&" ... ";") stands for, and its length; none when it
// is no entity.
struct Entity {
  char32_t character;
  size_t length;
};

std::optional<Entity> ReadEntity(std::string_view Text, size_t At) {
  const size_t end = Text.find(';', At);
  // At most nine characters may stand between "&" and ";", so a stray "&" far from a semicolon
  // stays text. Refusing "&;" keeps name[0] below valid.
  if (end == npos || end - At > 10 || end == At + 1) return std::nullopt;
  const std::string_view name = Text.substr(At + 1, end - At - 1);
  const size_t length = end - At + 1;
  static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& [entity, character] : kNamed) {
    if (name == entity) return Entity{character, length};
  }
  if (name[0] != '#' || name.size() < 2) return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    // Tested after each digit, so the next multiplication starts from at most 0x10FFFF and cannot
    // overflow 32 bits. "&#x41;" gives 4 * 16 + 1 = 65, an "A".
    if (value > 0x10FFFF) return std::nullopt;
  }
  // No control character and no half of a surrogate pair comes from an entity.
  if (value < 32 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return Entity{static_cast<char32_t>(value), length};
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void AppendDecoded(std::string& out, std::string_view text, const RtfEscaper& escape) {
  bool plain_text = true;  // most text holds nothing to read
  for (char c : text) {
    if (c == '&' || static_cast<unsigned char>(c) < 32) {
      plain_text = false;
      break;
    }
  }
  if (plain_text) return escape.AppendTo(out, text);
  std::string plain;
  auto flush = [&] {
    escape.AppendTo(out, plain);
    plain.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      if (const auto entity = ReadEntity(text, i)) {
        i += entity->length - 1;
        const char32_t ch = entity->character;
        if (ch < 128) {
          plain += static_cast<char>(ch);
          continue;
        }
        // These two forms go to out unescaped, so the text gathered before them must be written
        // first to keep the order.
        flush();
        if (ch == 0xA0) {
          out += "\\~";
        } else {
          AppendUnicodeEscape(out, ch);
        }
        continue;
      }
    }
    if (IsBlank(c)) {
      plain += ' ';
    } else if (static_cast<unsigned char>(c) >= 32) {
      // The cast keeps bytes above 127, which are negative where char is signed.
      plain += c;
    }
  }
  flush();
}

size_t EndOfSpacedRun(std::string_view text, size_t at) {
  const size_t size = text.size();
  while (at < size) {
    const char c = text[at];
    if (!IsBlank(c)) {
      ++at;
    } else if (c == ' ' && at + 1 < size && !IsBlank(text[at + 1])) {
      // The byte after the blank is known to be a word byte, so both are passed. For "a b  c" from
      // 0, at goes 1, 3 and stops at the double blank.
      at += 2;
    } else {
      break;
    }
  }
  return at;
}

}  // namespace scrivet::generator::description_text
