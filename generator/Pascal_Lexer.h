#pragma once
// The tokens of an Object Pascal unit, read line by line from its SourceLines: words, numbers,
// strings, symbols, comments and compiler directives. Comments end where the language ends
// them: "{ }" and "(* *)" at their closing mark (over any number of lines, not nested), "//" at
// the end of its line, and never inside a 'string'. Every line taken stays available by its
// number, so a declaration's text can be cut from the lines it spans.
//
// Hand-written rather than generated: it must never fail, whatever the bytes (an unclosed
// comment or string simply ends with the text or the line), and it must stay one pass over the
// text.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "generator/Text_Views.h"

namespace scrivet::generator {

class SourceLines;

struct PascalToken {
  enum class Kind {
    Word,       // an identifier or a reserved word; "&name" keeps its "&"
    Number,     // 12, $FF, %101, 1.5e3, #13 (a character code)
    String,     // 'text' with its quotes
    Symbol,     // ; : = ( ) [ ] < > , . ^ .. := <= >= <> and any other single character
    Comment,    // { }, (* *) or // with its delimiters
    Directive,  // {$ } or (*$ *)
    End,        // the end of the text
  };
  Kind kind = Kind::End;
  std::string_view text;  // the token on its line; a comment over several lines: its first line
  size_t line = 0;        // the line it starts on, from 1
  size_t column = 0;      // its first byte in that line
  size_t end_line = 0;    // the line it ends on
  size_t end_column = 0;  // one past its last byte in end_line

  bool Is(std::string_view Symbol) const { return kind == Kind::Symbol && text == Symbol; }
  // A word equal to Lower (given in lower case), letter case ignored. Inline, as the reader
  // asks this of most tokens several times: the lengths decide most answers.
  bool IsWord(std::string_view Lower) const {
    return kind == Kind::Word && SameNoCase(text, Lower);
  }
  // A word equal to one of Lower (each given in lower case).
  bool IsAnyWord(std::initializer_list<std::string_view> Lower) const {
    if (kind != Kind::Word) return false;
    for (std::string_view word : Lower) {
      if (SameNoCase(text, word)) return true;
    }
    return false;
  }

  // The classes of words that the reader of a unit tells apart.
  bool IsRoutineWord() const {  // starts a routine or method
    return IsAnyWord({"procedure", "function", "constructor", "destructor", "operator"});
  }
  bool IsMemberWord() const { return IsRoutineWord() || IsWord("property"); }
  bool IsVisibilityWord() const {
    return IsAnyWord({"private", "protected", "public", "published", "automated", "strict"});
  }
  bool IsHintWord() const {
    return IsAnyWord({"deprecated", "platform", "experimental", "library"});
  }
};

// A byte of a name: an ASCII letter or digit, "_", or a byte of 128 and above. (A table: every
// byte of a unit's interface is looked at here.)
inline constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0; c < 256; ++c) {
    bytes[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '_' || c >= 128;
  }
  return bytes;
}();
inline bool IsNameByte(char C) {
  return kNameBytes[static_cast<unsigned char>(C)];
}

class PascalLexer {
 public:
  explicit PascalLexer(SourceLines& Lines) : lines_(Lines) {}

  // The next token of the text (comments and directives included); End at the end.
  PascalToken Next();
  // The text of line Number (from 1), without its line end; the line must have been read.
  std::string_view Line(size_t Number) const { return taken_[Number - 1]; }
  size_t LinesTaken() const { return taken_.size(); }

 private:
  bool NextLine();
  PascalToken Take(PascalToken::Kind Kind, size_t Begin, size_t End);
  // A comment or directive from Begin whose closing mark is Close; over lines when needed.
  PascalToken Enclosed(size_t Begin, size_t Skip, std::string_view Close);

  SourceLines& lines_;
  std::vector<std::string_view> taken_;
  std::string_view line_;
  size_t at_ = 0;  // into line_
  bool done_ = false;
};

}  // namespace scrivet::generator
