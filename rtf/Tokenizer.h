#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter, control
// symbols, \'hh bytes, \bin data and runs of plain text bytes. Line ends in the source are no
// text; they only count lines. Every call consumes input, so reading ends after at most one
// token per byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scrivet::rtf {

enum class TokenKind {
  GroupOpen,
  GroupClose,
  Word,    // \name or \nameN; text is the name
  Symbol,  // \ and one other character (not a letter, not '); symbol holds it
  Hex,     // \'hh; byte holds the value
  BadHex,  // \' without two hex digits
  Binary,  // the data of \binN; text holds it, truncated when the file ends first
  Text,    // plain bytes, no braces, backslashes or line ends
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  size_t offset = 0;
  size_t end = 0;  // one past the token's last byte (a word's trailing blank included)
  size_t line = 1;
  std::string_view text;
  bool has_param = false;
  int32_t param = 0;
  char symbol = 0;
  uint8_t byte = 0;
  bool truncated = false;
  bool plain = false;  // Text: printable ASCII only (no control character, no byte above 127)
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : input_(input) {}

  Token Next();

  size_t Offset() const { return pos_; }
  size_t Line() const { return line_; }

 private:
  void Read(Token& token);
  size_t TextEnd(size_t from, bool& plain) const;
  size_t LettersEnd(size_t from) const;
  void SkipLineEnds();
  void CountLineEnds(size_t from, size_t to);
  void ReadBackslash(Token& token);
  void ReadWord(Token& token);

  std::string_view input_;
  size_t pos_ = 0;
  size_t line_ = 1;
};

}  // namespace scrivet::rtf
