#include "generator/Rtf_Escape.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Text.h"
#include "platform/Utf8.h"

namespace scrivet::generator {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByte(std::string& out, unsigned char byte) {
  out += "\\'";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool IsSpecial(char c) {
  return c == '\\' || c == '{' || c == '}';
}

// How many of the eight bytes at Text[At] come before the first one that is special (or, with
// High, of 128 and above); 0 when fewer than eight bytes are left. Most text holds none, so it
// is passed eight bytes at a time.
size_t PlainBytes(std::string_view Text, size_t At, bool High) {
  // The bit count below takes the lowest bits as the first byte, which holds only on little-endian
  // machines; elsewhere 0 sends the caller byte by byte.
  if constexpr (std::endian::native != std::endian::little) return 0;
  if (At + 8 > Text.size()) return 0;
  std::uint64_t word;
  std::memcpy(&word, Text.data() + At, 8);
  using platform::BytesEqualTo;
  std::uint64_t found =
      BytesEqualTo(word, '\\') | BytesEqualTo(word, '{') | BytesEqualTo(word, '}');
  if (High) found |= word & 0x8080808080808080u;
  // A lowest mark within bits 16 to 23 gives 2: two plain bytes come first.
  return found == 0 ? 8 : static_cast<size_t>(std::countr_zero(found)) / 8;
}

void AppendUnit(std::string& out, unsigned code_unit) {
  out += "\\u";
  out += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(code_unit)));
  out += '?';
}

}  // namespace

size_t ControlWordEnd(std::string_view Text, size_t At) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  size_t end = At + 1;
  while (end < Text.size() && letter(Text[end])) ++end;
  if (end < Text.size() && Text[end] == '-') ++end;
  while (end < Text.size() && Text[end] >= '0' && Text[end] <= '9') ++end;
  if (end < Text.size() && Text[end] == ' ') ++end;
  return end;
}

void AppendUnicodeEscape(std::string& Out, char32_t Character) {
  if (Character >= 0x10000) {
    AppendUnit(Out, 0xD800 + ((Character - 0x10000) >> 10));
    AppendUnit(Out, 0xDC00 + ((Character - 0x10000) & 0x3FF));
  } else {
    AppendUnit(Out, Character);
  }
}

TextKind KindOfText(std::string_view Text) {
  TextKind kind = TextKind::Ascii;
  for (size_t i = 0; i < Text.size();) {
    // Thirty-two, then eight ASCII bytes at a time: most of a unit is ASCII.
    if (i + 32 <= Text.size()) {
      std::uint64_t words[4];
      std::memcpy(words, Text.data() + i, 32);
      if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
        i += 32;
        continue;
      }
    }
    std::uint64_t word;
    if (i + 8 <= Text.size() &&
        (std::memcpy(&word, Text.data() + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(Text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t character;
    const size_t length = platform::DecodeUtf8(Text, i, character);
    // One malformed sequence decides the result, even after valid UTF-8 characters.
    if (length == 0) return TextKind::Other;
    kind = TextKind::Utf8;
    i += length;
  }
  return kind;
}

unsigned DeclaredCodePage(std::string_view Header) {
  constexpr std::string_view kWord = "\\ansicpg";
  const size_t at = Header.find(kWord);
  if (at == std::string_view::npos) return 1252;
  unsigned code_page = 0;
  size_t i = at + kWord.size();
  const size_t first = i;
  // More digits than any code page has would only overflow.
  for (; i < Header.size() && i - first < 6 && Header[i] >= '0' && Header[i] <= '9'; ++i) {
    code_page = code_page * 10 + static_cast<unsigned>(Header[i] - '0');
  }
  // Without digits after the word the default applies, as it does without the word.
  return i == first ? 1252 : code_page;
}

void RtfEscaper::KeepBytes() {
  utf8_ = false;
}

void RtfEscaper::FromUtf8(unsigned CodePage) {
  utf8_ = true;
  // The encoder is kept between units and rebuilt only when the code page changes.
  if (!encoder_ || encoder_->CodePage() != CodePage) {
    encoder_ = std::make_unique<platform::CodePageEncoder>(CodePage);
  }
}

void RtfEscaper::AppendCharacter(std::string& Out, char32_t Character) const {
  if (const auto byte = encoder_->Encode(Character)) {
    AppendByte(Out, *byte);
  } else {
    AppendUnicodeEscape(Out, Character);
  }
}

void RtfEscaper::AppendTo(std::string& Out, std::string_view Text) const {
  size_t run = 0;  // start of the bytes that are copied as they are
  for (size_t i = 0; i < Text.size();) {
    if (const size_t plain = PlainBytes(Text, i, utf8_); plain > 0) {
      i += plain;
      continue;
    }
    const char c = Text[i];
    const bool high = utf8_ && static_cast<unsigned char>(c) >= 0x80;
    if (!high && !IsSpecial(c)) {
      ++i;
      continue;
    }
    // The pending run must go out before the escape. For "a{b" this writes "a", then the escaped
    // brace, and run moves to 2 so that the final append adds "b".
    Out.append(Text, run, i - run);
    if (!high) {
      Out += '\\';
      Out += c;
      ++i;
    } else {
      char32_t character;
      const size_t length = platform::DecodeUtf8(Text, i, character);
      if (length == 0) {
        // A malformed byte is written by its own value and decoding resumes at the next byte, so
        // no input is lost.
        AppendByte(Out, static_cast<unsigned char>(c));
        ++i;
      } else {
        AppendCharacter(Out, character);
        i += length;
      }
    }
    run = i;
  }
  Out.append(Text, run, Text.size() - run);
}

std::string RtfEscaper::operator()(std::string_view Text) const {
  std::string out;
  out.reserve(Text.size());
  AppendTo(out, Text);
  return out;
}

}  // namespace scrivet::generator
