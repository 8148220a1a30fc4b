#pragma once
// The single byte that a Windows code page holds a Unicode character as. Windows-1252 is built
// in; other code pages go through the system's converter (iconv on POSIX, the Windows API under
// Windows). A code page that the system does not know holds no character.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace scrivet::platform {

class CodePageConverter;

class CodePageEncoder {
 public:
  explicit CodePageEncoder(unsigned code_page);
  ~CodePageEncoder();
  CodePageEncoder(const CodePageEncoder&) = delete;
  CodePageEncoder& operator=(const CodePageEncoder&) = delete;

  unsigned CodePage() const { return code_page_; }
  // The byte for a character of U+0080 and above, or nullopt when the code page holds it as no
  // single byte (or as several).
  std::optional<unsigned char> Encode(char32_t character);

 private:
  class Converter;  // the system's converter for a code page other than 1252
  std::optional<unsigned char> Convert(char32_t character);
  bool ReadsBackAs(unsigned char byte, char32_t character);

  unsigned code_page_;
  std::unique_ptr<Converter> converter_;
  std::unique_ptr<CodePageConverter> decoder_;  // the other way, for the round trip
  std::unordered_map<char32_t, int> known_;     // answers of the converter; -1 for none
};

}  // namespace scrivet::platform
