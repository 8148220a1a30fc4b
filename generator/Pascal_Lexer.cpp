#include "generator/Pascal_Lexer.h"

#include "generator/Source_Lines.h"
#include "generator/Text_Views.h"

namespace scrivet::generator {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNameStart(char c) {
  return IsNameByte(c) && !IsDigit(c);
}

bool IsNamePart(char c) {
  return IsNameByte(c);
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The end of the name bytes of Line from At on.
size_t NameEnd(std::string_view Line, size_t At) {
  while (At < Line.size() && IsNamePart(Line[At])) ++At;
  return At;
}

// The two-character symbols; any other symbol is one character.
bool IsPair(char a, char b) {
  switch (a) {
    case ':':
      return b == '=';
    case '.':
      return b == '.';
    case '<':
      return b == '=' || b == '>';
    case '>':
      return b == '=';
    default:
      return false;
  }
}

}  // namespace

bool PascalLexer::NextLine() {
  std::string_view line;
  if (!lines_.Next(line)) return false;
  taken_.push_back(line);
  line_ = line;
  at_ = 0;
  return true;
}

PascalToken PascalLexer::Take(PascalToken::Kind Kind, size_t Begin, size_t End) {
  PascalToken token;
  token.kind = Kind;
  token.text = std::string_view(line_.data() + Begin, End - Begin);  // within the line
  token.line = token.end_line = taken_.size();
  token.column = Begin;
  token.end_column = End;
  at_ = End;
  return token;
}

PascalToken PascalLexer::Enclosed(size_t Begin, size_t Skip, std::string_view Close) {
  const bool directive = Begin + Skip < line_.size() && line_[Begin + Skip] == '$';
  const auto kind = directive ? PascalToken::Kind::Directive : PascalToken::Kind::Comment;
  size_t close = line_.find(Close, Begin + Skip);
  if (close != std::string_view::npos) return Take(kind, Begin, close + Close.size());
  // Over several lines: the token keeps its first line as text and ends where Close is found,
  // or with the text.
  PascalToken token = Take(kind, Begin, line_.size());
  while (NextLine()) {
    close = line_.find(Close);
    if (close != std::string_view::npos) {
      at_ = close + Close.size();
      break;
    }
    at_ = line_.size();
  }
  token.end_line = taken_.size();
  token.end_column = at_;
  return token;
}

PascalToken PascalLexer::Next() {
  for (;;) {
    if (done_) {
      PascalToken end;
      end.line = end.end_line = taken_.size();
      return end;
    }
    // On copies of the members, which the compiler keeps in registers.
    const std::string_view line = line_;
    size_t begin = at_;
    while (begin < line.size() && static_cast<unsigned char>(line[begin]) <= 32) ++begin;
    at_ = begin;
    if (begin >= line.size()) {
      if (!NextLine()) done_ = true;
      continue;
    }
    const char c = line_[begin];
    const char next = begin + 1 < line_.size() ? line_[begin + 1] : '\0';
    using Kind = PascalToken::Kind;
    if (c == '/' && next == '/') return Take(Kind::Comment, begin, line_.size());
    if (c == '{') return Enclosed(begin, 1, "}");
    if (c == '(' && next == '*') return Enclosed(begin, 2, "*)");
    size_t end = begin + 1;
    if (c == '\'') {
      // '' inside a string is a quote; a string not closed on its line ends with the line.
      for (;;) {
        const size_t quote = line_.find('\'', end);
        if (quote == std::string_view::npos) {
          end = line_.size();
          break;
        }
        end = quote + 1;
        if (end >= line_.size() || line_[end] != '\'') break;
        ++end;
      }
      return Take(Kind::String, begin, end);
    }
    if ((c == '&' && IsNameStart(next)) || IsNameStart(c)) {
      return Take(Kind::Word, begin, NameEnd(line, end));
    }
    if (IsDigit(c) || (c == '$' && IsHexDigit(next)) ||
        (c == '#' && (IsDigit(next) || next == '$'))) {
      // Digits, letters (hex digits, exponents) and a "." that is no ".." of a range.
      while (end < line_.size()) {
        const char d = line_[end];
        if (IsNamePart(d) || d == '$') {
          ++end;
        } else if (d == '.' && end + 1 < line_.size() && IsDigit(line_[end + 1])) {
          ++end;
        } else {
          break;
        }
      }
      return Take(Kind::Number, begin, end);
    }
    if (IsPair(c, next)) ++end;
    return Take(Kind::Symbol, begin, end);
  }
}

}  // namespace scrivet::generator
