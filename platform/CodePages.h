#pragma once
// Windows code pages (1250, 1251, 932 ...) converted by the system's own tables: iconv on POSIX,
// the Windows API under Windows. Text on this side is UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivet::platform {

class CodePageConverter {
 public:
  enum class Result { Ok, Incomplete, Invalid };

  explicit CodePageConverter(int code_page);
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  int CodePage() const { return code_page_; }
  // False when the system has no converter for the code page: then Decode and Encode fail.
  bool Known() const { return known_; }

  // Appends the UTF-8 of bytes, which hold whole characters of the code page, to out.
  // Incomplete: the bytes end inside a character (a lead byte of a double-byte code page
  // alone). Invalid: the code page does not define them. Out is unchanged unless Ok.
  Result Decode(std::string_view bytes, std::string& out);

  // The bytes that stand for c in the code page; empty when it holds no such character.
  std::string Encode(char32_t c);

 private:
  int code_page_;
  bool known_ = false;
  void* to_utf8_ = nullptr;    // POSIX: iconv descriptors, opened once
  void* from_utf8_ = nullptr;  // opened at the first Encode
  bool from_utf8_tried_ = false;
};

}  // namespace scrivet::platform
