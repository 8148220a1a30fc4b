#pragma once
// Text in the document model is UTF-8. Bytes of the document (\'hh and bytes of 128 and above
// in its text) are decoded in the code page it declares (\ansicpgN; \ansi is Windows-1252,
// \mac, \pc and \pca their code pages). Windows-1252 is read exactly by a table of its own;
// other code pages through the system's converter; a code page the system does not know is
// read as Windows-1252 (the reader leaves a note), which keeps every ASCII character and every
// \uN character right.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CodePages.h"
#include "platform/Utf8.h"

namespace scrivet::rtf {

inline constexpr int kWindows1252 = 1252;

// The Unicode character of one byte in Windows-1252. The five bytes that Windows-1252 leaves
// undefined map to the C1 control characters of the same value, as Windows itself does.
char32_t DecodeWindows1252(uint8_t byte);

using platform::AppendUtf8;
using platform::PopLastUtf8;

// Decodes bytes of 128 and above one at a time. In a double-byte code page (932, 936, 949,
// 950) a lead byte waits for the next byte, its trail byte, which may be below 128.
class CodePageDecoder {
 public:
  explicit CodePageDecoder(int code_page = kWindows1252);

  int CodePage() const { return code_page_; }
  // False when the code page is unknown here and read as Windows-1252.
  bool Exact() const { return exact_; }
  // A lead byte waits for its trail byte.
  bool Waiting() const { return lead_ != 0; }

  // Appends the UTF-8 of what byte completes; a byte the code page does not define is U+FFFD.
  void Decode(uint8_t byte, std::string& out);
  // Gives up a waiting lead byte (U+FFFD), when something other than a byte follows it.
  void Flush(std::string& out);

 private:
  static constexpr char32_t kLeadByte = 0xFFFFFFFF;

  int code_page_;
  bool exact_ = true;
  std::array<char32_t, 128> high_{};  // bytes 0x80 to 0xFF; kLeadByte for a lead byte
  std::unique_ptr<platform::CodePageConverter> pairs_;  // double-byte code pages only
  uint8_t lead_ = 0;
};

}  // namespace scrivet::rtf
