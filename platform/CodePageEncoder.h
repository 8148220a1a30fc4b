#pragma once
// The single byte that a Windows code page holds a Unicode character as, for writing text in the
// code page of a document. Windows-1252 is built in (its 27 characters at 0x80 to 0x9F and
// U+00A0 to U+00FF; the five bytes it leaves undefined hold nothing); other code pages go
// through CodePageConverter, and the answers are kept. A code page that the system does not know
// holds no character.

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
  std::optional<unsigned char> Convert(char32_t character);

  unsigned code_page_;
  std::unique_ptr<CodePageConverter> converter_;
  std::unordered_map<char32_t, int> known_;  // answers of the converter; -1 for none
};

}  // namespace scrivet::platform
