#pragma once
// Text in Windows code pages (1250, 1251, 932 ...) decoded by the system's own tables: iconv on
// POSIX, the Windows API under Windows. Text on this side is UTF-8. (The other way, one
// character into one byte, is platform/CodePageEncoder.h.)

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
  // False when the system has no converter for the code page: then Decode fails.
  bool Known() const { return known_; }

  // Appends the UTF-8 of bytes, which hold whole characters of the code page, to out.
  // Incomplete: the bytes end inside a character (a lead byte of a double-byte code page
  // alone). Invalid: the code page does not define them. Out is unchanged unless Ok.
  Result Decode(std::string_view bytes, std::string& out);

 private:
  int code_page_;
  bool known_ = false;
  void* to_utf8_ = nullptr;  // POSIX: the iconv descriptor, opened once
};

}  // namespace scrivet::platform
