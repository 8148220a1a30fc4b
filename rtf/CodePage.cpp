/*
 * Turns document bytes into UTF-8 through a table of the upper 128 byte values, which the
 * constructor fills once; the system's converter is called again only for the pairs of a
 * double-byte code page. Decode keeps a lead byte in lead_ between calls, so a caller has to call
 * Flush before it appends other text or ends the text.
 */
#include "rtf/CodePage.h"

namespace scrivet::rtf {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0xA0 to 0xFF equal their Unicode code points.
constexpr char32_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A table entry has room for one character, so a byte that converts to nothing or to more than one
// becomes U+FFFD.
char32_t FirstCharacter(const std::string& utf8) {
  char32_t c = platform::kReplacementCharacter;
  if (utf8.empty() || platform::DecodeUtf8(utf8, 0, c) != utf8.size()) {
    return platform::kReplacementCharacter;
  }
  return c;
}

}  // namespace

char32_t DecodeWindows1252(uint8_t byte) {
  // Byte 0x93 takes entry 0x13 (19), which is U+201C.
  if (byte >= 0x80 && byte < 0xA0) return kHigh1252[byte - 0x80];
  return byte;
}

CodePageDecoder::CodePageDecoder(int code_page) : code_page_(code_page) {
  // Filled before the code page is looked at, so both early returns below leave a complete
  // Windows-1252 table.
  for (unsigned b = 0x80; b < 0x100; ++b) high_[b - 0x80] = DecodeWindows1252(uint8_t(b));
  if (code_page == kWindows1252) return;
  auto converter = std::make_unique<platform::CodePageConverter>(code_page);
  if (!converter->Known()) {
    exact_ = false;
    return;
  }
  bool double_byte = false;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    std::string utf8;
    switch (converter->Decode(std::string_view(&byte, 1), utf8)) {
      case platform::CodePageConverter::Result::Ok:
        high_[b - 0x80] = FirstCharacter(utf8);
        break;
      case platform::CodePageConverter::Result::Incomplete:
        high_[b - 0x80] = kLeadByte;
        double_byte = true;
        break;
      case platform::CodePageConverter::Result::Invalid:
        high_[b - 0x80] = platform::kReplacementCharacter;
        break;
    }
  }
  // pairs_ is set exactly when the table has a kLeadByte entry; Decode uses it without a test
  // because lead_ is set only from such an entry.
  if (double_byte) pairs_ = std::move(converter);
}

void CodePageDecoder::Decode(uint8_t byte, std::string& out) {
  // Tested before the ASCII case, since a trail byte may look like an ASCII character.
  if (lead_ != 0) {
    const char pair[2] = {static_cast<char>(lead_), static_cast<char>(byte)};
    // Cleared whether or not the pair converts: a bad pair uses up both bytes and the next byte
    // starts afresh.
    lead_ = 0;
    if (pairs_->Decode(std::string_view(pair, 2), out) != platform::CodePageConverter::Result::Ok) {
      AppendUtf8(out, platform::kReplacementCharacter);
    }
    return;
  }
  if (byte < 0x80) {
    out += static_cast<char>(byte);
    return;
  }
  const char32_t c = high_[byte - 0x80];
  if (c == kLeadByte) {
    lead_ = byte;
    return;
  }
  AppendUtf8(out, c);
}

void CodePageDecoder::Flush(std::string& out) {
  if (lead_ == 0) return;
  lead_ = 0;
  AppendUtf8(out, platform::kReplacementCharacter);
}

}  // namespace scrivet::rtf
