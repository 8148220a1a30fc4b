#pragma once
// Text taken from a unit source goes into an RTF document, where "\", "{" and "}" are control
// characters. Escaping them keeps a comment such as "// {temp}" from unbalancing the
// document's groups or becoming a control word.
//
// The text of a UTF-8 unit is also put into the code page that the document declares: a
// character of U+0080 and above that the code page holds as one byte is written \'hh, any other
// as \uN? (N the UTF-16 code unit as a signed 16-bit number, one escape per code unit; the "?"
// is the one fallback character that the default \uc1 skips). A byte that is not part of a
// valid UTF-8 sequence is written \'hh of itself. The text of any other unit keeps its bytes.

#include <memory>
#include <string>
#include <string_view>

#include "platform/CodePageEncoder.h"

namespace scrivet::generator {

enum class TextKind { Ascii, Utf8, Other };
// Ascii: no byte of 128 or above; Utf8: valid UTF-8 with such bytes; Other: not valid UTF-8.
TextKind KindOfText(std::string_view Text);

// Character as \uN? escapes: one for a character below U+10000, a surrogate pair of them for
// one above.
void AppendUnicodeEscape(std::string& Out, char32_t Character);

// The end of the control word at At in RTF text: a "\" followed by letters, an optional
// number and the one blank that ends it.
size_t ControlWordEnd(std::string_view Text, size_t At);

// The \ansicpgN that an RTF header declares, or 1252 when it declares none.
unsigned DeclaredCodePage(std::string_view Header);

class RtfEscaper {
 public:
  // Bytes are kept (an ANSI unit).
  void KeepBytes();
  // The unit is UTF-8; the document declares CodePage.
  void FromUtf8(unsigned CodePage);

  void AppendTo(std::string& Out, std::string_view Text) const;
  std::string operator()(std::string_view Text) const;

 private:
  void AppendCharacter(std::string& Out, char32_t Character) const;

  bool utf8_ = false;
  std::unique_ptr<platform::CodePageEncoder> encoder_;  // kept while the code page stays
};

}  // namespace scrivet::generator
