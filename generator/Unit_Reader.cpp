#include "generator/Unit_Reader.h"

#include "generator/Comment_Text.h"
#include "generator/Document_Text.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Source_Lines.h"
#include "generator/Text_Views.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

using Token = PascalToken;

// Put between the joined lines of a declaration, so each source line starts a new paragraph
// of the topic with its indentation kept.
constexpr std::string_view kJoin = " \\par   ";

// Words after a declaration's ";" (on its line) that still belong to it.
bool IsDirectiveWord(const Token& t) {
  return t.IsAnyWord(
      {"virtual",      "dynamic",   "abstract",     "override",     "overload",  "reintroduce",
       "static",       "inline",    "final",        "message",      "dispid",    "cdecl",
       "stdcall",      "safecall",  "pascal",       "register",     "winapi",    "varargs",
       "deprecated",   "platform",  "experimental", "library",      "external",  "assembler",
       "export",       "far",       "near",         "default",      "nodefault", "unsafe",
       "noreturn",     "local",     "compilerproc", "enumerator",   "syscall",   "weakexternal",
       "nostackframe", "interrupt", "iocheck",      "cppdecl",      "mwpascal",  "oldfpccall",
       "vectorcall",   "hardfloat", "softfloat",    "saveregisters"});
}

// Words that never stand inside a declaration's brackets: at the start of a line they begin
// the next declaration, so brackets left open (by both branches of an {$IFDEF}) end there.
bool StartsNextDeclaration(const Token& t) {
  return t.IsMemberWord() || t.IsVisibilityWord() || t.IsWord("type");
}

// A before B in the text.
bool EndsBefore(const Token& A, const Token& B) {
  return A.end_line < B.line || (A.end_line == B.line && A.end_column <= B.column);
}

}  // namespace

UnitReader::UnitReader(THelp_Parser& Parser, SourceLines& Lines, DocumentText& Out)
    : parser_(Parser), lexer_(Lines), out_(Out) {}

const Token& UnitReader::Lex(size_t Ahead) {
  // filled_ is kept beside the vector: its size would be a division for every look.
  while (filled_ - head_ <= Ahead) {
    if (filled_ > 0 && ahead_[filled_ - 1].kind == Token::Kind::End) return ahead_[filled_ - 1];
    const Token t = lexer_.Next();
    if (t.kind == Token::Kind::Comment || t.kind == Token::Kind::Directive) {
      aside_.push_back({t, t.line > last_code_line_});
      continue;
    }
    if (t.kind != Token::Kind::End) last_code_line_ = t.end_line;
    ahead_.push_back(t);
    ++filled_;
  }
  return ahead_[head_ + Ahead];
}

void UnitReader::Compact() {
  ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(head_));
  filled_ -= head_;
  head_ = 0;
}

void UnitReader::Prune() {
  while (!aside_.empty() && EndsBefore(aside_.front().token, last_taken_)) aside_.pop_front();
}

void UnitReader::Read() {
  for (;;) {
    // Text put in the document by a raw append, not a template fill, is counted here.
    if (out_.size() > kDocumentLimit) throw FillTooLargeError();
    Prune();
    const Token t = Peek();
    if (t.kind == Token::Kind::End) break;
    if (t.kind != Token::Kind::Word) {
      if (t.Is("[")) {
        SkipBrackets();
      } else {
        Take();
      }
      continue;
    }
    if (t.IsWord("unit")) {
      ReadUnitName();
    } else if (t.IsWord("implementation")) {
      Take();
      break;
    } else if (t.IsWord("type")) {
      Take();
      section_ = Section::Type;
    } else if (t.IsAnyWord({"const", "resourcestring"})) {
      Take();
      section_ = Section::Const;
    } else if (t.IsAnyWord({"var", "threadvar"})) {
      Take();
      section_ = Section::Var;
    } else if (t.IsAnyWord({"uses", "exports", "label", "property"})) {
      Take();
      SkipToSemicolon();
    } else if (t.IsWord("generic") && Peek(1).IsRoutineWord()) {
      Take();  // marks a generic routine
    } else if (t.IsRoutineWord()) {
      section_ = Section::None;
      ReadRoutine();
    } else if (section_ == Section::Const) {
      ReadConstant({}, true);
    } else if (section_ == Section::Type ||
               (section_ == Section::None && (PeekSymbol("=", 1) || PeekSymbol("<", 1)))) {
      ReadTypeDeclaration({}, true);
    } else if (section_ == Section::Var) {
      SkipToSemicolon();
    } else {
      Take();
    }
  }
  parser_.AppendUnitLists(out_);
}

void UnitReader::ReadUnitName() {
  Take();
  if (Peek().kind != Token::Kind::Word) return;
  std::string name(Take().text);
  while (PeekSymbol(".") && Peek(1).kind == Token::Kind::Word) {
    Take();
    name += '.';
    name += Take().text;
  }
  while (Peek().IsHintWord() || Peek().kind == Token::Kind::String) Take();
  if (!PeekSymbol(";")) return;
  Take();
  parser_.UnitName = name;
}

std::string UnitReader::ReadName() {
  std::string name(Take().text);
  if (!PeekSymbol("<")) return name;
  Take();
  // The parameters' names; constraints (after ":") are left out. Parameter groups with
  // constraints are separated by ";", names within a group by ",".
  std::string params;
  int depth = 1;
  bool constraint = false;
  while (depth > 0 && !AtEnd()) {
    const Token& t = Take();
    if (t.Is("<")) ++depth;
    if (t.Is(">")) --depth;
    // "TMap<K, V>=class": the closing mark and the "=" after it read as one symbol.
    if (t.Is(">=") && --depth == 0) equals_taken_ = true;
    if (depth != 1) continue;
    if (t.Is(":")) constraint = true;
    if (t.Is(";")) constraint = false;
    if (t.kind == Token::Kind::Word && !constraint) {
      if (!params.empty()) params += ", ";
      params += t.text;
    }
  }
  return name + "<" + params + ">";
}

std::string_view UnitReader::Declaration(const Token& First, bool Required, size_t NameIndex) {
  int depth = 0;
  int angle = 0;
  size_t count = 0;
  Token last = First;
  bool open = true;
  while (open) {
    const Token t = Peek();
    if (t.kind == Token::Kind::End) {
      if (Required) throw DeclarationNotClosedError(First.line);
      break;
    }
    // A routine or member keyword at the start of a line begins the next declaration: one left
    // open (brackets of both branches of an {$IFDEF}, a missing ";") ends before it.
    if ((depth > 0 || Required) && count > 0 && t.line > last.end_line &&
        StartsNextDeclaration(t)) {
      break;
    }
    last = Take();
    ++count;
    if (count == NameIndex + 2 && last.Is("<")) {
      angle = 1;
      continue;
    }
    if (angle > 0) {
      if (last.Is("<")) ++angle;
      if (last.Is(">")) --angle;
      continue;
    }
    if (last.Is("(") || last.Is("[")) ++depth;
    if ((last.Is(")") || last.Is("]")) && depth > 0) --depth;
    if (!last.Is(";") || depth > 0) continue;
    open = false;
    // Directives after the ";" on the same line belong to the declaration.
    // A lone word before a ";" there is one too: a macro that stands for directives
    // ({$define extdecl := cdecl} ... function F: cint; extdecl;).
    // Directives in brackets there too ("[INTERNPROC: fpc_in_lo_Byte];"): a "[" whose
    // bracket closes right before a ";" (an attribute of the next declaration has none).
    while (Peek().line == last.end_line &&
           ((IsDirectiveWord(Peek()) && !PeekSymbol(":", 1) && !PeekSymbol(",", 1) &&
             !PeekSymbol("=", 1)) ||
            (Peek().kind == Token::Kind::Word && PeekSymbol(";", 1)) || BracketedDirectives())) {
      while (!AtEnd()) {
        last = Take();
        if (last.Is(";")) break;
      }
    }
  }
  last_declared_ = last;
  declaration_.clear();
  AppendSourceText(declaration_, First, last);
  return declaration_;
}

bool UnitReader::BracketedDirectives() {
  if (!PeekSymbol("[")) return false;
  const size_t line = Peek().line;
  int depth = 0;
  for (size_t k = 0; Peek(k).kind != Token::Kind::End && Peek(k).line == line; ++k) {
    if (PeekSymbol("[", k)) ++depth;
    if (PeekSymbol("]", k) && --depth == 0) return PeekSymbol(";", k + 1);
  }
  return false;
}

void UnitReader::AppendSourceText(std::string& text, const Token& From, const Token& To) {
  const RtfEscaper& escape = parser_.escape_;
  std::string& piece = piece_;
  for (size_t n = From.line; n <= To.end_line && n <= lexer_.LinesTaken(); ++n) {
    const std::string_view line = lexer_.Line(n);
    const size_t begin = n == From.line ? From.column : 0;
    size_t end = n == To.end_line ? To.end_column : line.size();
    // Directives right after the declaration's last token on its line belong to it
    // ("override;{$ENDIF}"), as they close what the declaration opened.
    if (n == To.end_line) {
      for (const Aside& aside : aside_) {
        const Token& a = aside.token;
        if (a.kind != Token::Kind::Directive || a.line != n || a.end_line != n || a.column < end) {
          continue;
        }
        if (!TrimmedView(line.substr(end, a.column - end)).empty()) break;
        end = a.end_column;
      }
    }
    // The comments on this line, cut out.
    piece.clear();
    bool cut = false;
    size_t at = begin;
    // Comments are cut out; directives stay, as the code they choose is shown too.
    for (const Aside& aside : aside_) {
      const Token& a = aside.token;
      if (a.kind != Token::Kind::Comment || a.end_line < n || a.line > n) continue;
      const size_t a_begin = a.line == n ? a.column : 0;
      const size_t a_end = a.end_line == n ? a.end_column : line.size();
      if (a_end <= at || a_begin >= end) continue;
      if (a_begin > at) piece.append(line.substr(at, a_begin - at));
      at = std::max(at, a_end);
      // Words on both sides of a comment stay apart ("a{ x }b" is "a b"); a blank before a
      // comment that a closing mark follows goes ("P { x })" is "P)").
      if (!piece.empty() && at < end) {
        if (IsNameByte(piece.back()) && IsNameByte(line[at])) {
          piece += ' ';
        } else if (std::string_view(")];,:").find(line[at]) != std::string_view::npos) {
          while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32) {
            piece.pop_back();
          }
        }
      }
      cut = true;
    }
    if (at < end) piece.append(line.substr(at, end - at));
    std::string_view shown = piece;
    if (n == From.line || cut) {
      while (!shown.empty() && static_cast<unsigned char>(shown.back()) <= 32) {
        shown.remove_suffix(1);
      }
      if (n != From.line && TrimmedView(shown).empty()) continue;
    } else if (n == To.end_line && TrimmedView(line.substr(end)).empty()) {
      shown = line;  // the line as it stands, as every line after the first
    }
    if (n != From.line) text += kJoin;
    escape.AppendTo(text, shown);
  }
}

std::string UnitReader::SourceText(const Token& From, const Token& To) {
  std::string text;
  AppendSourceText(text, From, To);
  return text;
}

std::string UnitReader::CommentSource(const Token& Comment) const {
  if (Comment.line == Comment.end_line) return std::string(Comment.text);
  std::string text(Comment.text);
  for (size_t n = Comment.line + 1; n <= Comment.end_line; ++n) {
    text += '\n';
    const std::string_view line = lexer_.Line(n);
    text += n == Comment.end_line ? line.substr(0, Comment.end_column) : line;
  }
  return text;
}

std::string UnitReader::CommentBefore(const Token& First, std::string_view Name) {
  // The run of comments that ends on the line above First (or on its line before it), each on
  // a line of its own, with no blank line, directive or code between.
  size_t i = aside_.size();
  while (i > 0 && !EndsBefore(aside_[i - 1].token, First)) --i;
  size_t line = First.line;
  size_t start = i;
  while (start > 0) {
    const Aside& a = aside_[start - 1];
    if (a.token.kind != Token::Kind::Comment || !a.starts_line) break;
    if (a.token.end_line + 1 < line) break;
    if (last_taken_.kind != Token::Kind::End && !EndsBefore(last_taken_, a.token)) break;
    line = a.token.line;
    --start;
  }
  if (start == i) return {};
  std::string text;
  for (size_t k = start; k < i; ++k) {
    if (!text.empty()) text += '\n';
    text += CommentSource(aside_[k].token);
  }
  // A banner that names the declaration describes nothing: a comment of nothing but the name
  // ("{ TShape }" above TShape) is no description, and a first line of just the name before the
  // text ("{ TShape\n  Draws ... }") is left out of it.
  const std::string& words = parser_.CommentWords(text);
  const std::string_view first_line = std::string_view(words).substr(0, words.find('\n'));
  if (first_line.empty() || !platform::SameText(first_line, Name)) return text;
  const Token& first_comment = aside_[start].token;
  if (i - start == 1 && first_line.size() == words.size()) return {};
  const size_t mark = text.starts_with("{") ? 1 : text.starts_with("(*") ? 2 : 0;
  if (mark > 0 && first_comment.line != first_comment.end_line) {
    text.erase(mark, text.find('\n') - mark);
  }
  return text;
}

std::string UnitReader::CommentAfter() {
  // A "//" comment after the declaration on its last line.
  Peek();
  for (const Aside& a : aside_) {
    if (a.token.line == last_declared_.end_line && !a.starts_line &&
        a.token.kind == Token::Kind::Comment && a.token.text.starts_with("//") &&
        EndsBefore(last_declared_, a.token)) {
      return std::string(a.token.text);
    }
  }
  return {};
}

void UnitReader::ReadRoutine() {
  const Token first = Peek();
  std::string comment = CommentBefore(first, Peek(1).text);
  const std::string_view text = Declaration(first, true, 1);
  if (comment.empty()) comment = CommentAfter();
  parser_.DeclareRoutineOrMember(out_, text, comment);
}

void UnitReader::ReadConstant(const std::string& Owner, bool Documented) {
  const Token first = Peek();
  std::string comment = CommentBefore(first, first.text);
  const std::string_view name = first.text;  // in the line, which stays
  if (!PeekSymbol("=", 1) && !PeekSymbol(":", 1)) {
    SkipToSemicolon();
    return;
  }
  const std::string_view text = Declaration(first, false, kNoName);
  if (!Documented || text.find('=') == std::string_view::npos) return;
  if (comment.empty()) comment = CommentAfter();
  if (Owner.empty()) {
    parser_.DeclareConstant(out_, name, text, comment);
  } else {
    parser_.DeclareConstant(out_, Owner + "." + std::string(name), text, comment);
  }
}

void UnitReader::SkipBrackets() {
  int depth = 0;
  do {
    const Token& t = Take();
    if (t.Is("[")) ++depth;
    if (t.Is("]")) --depth;
  } while (depth > 0 && !AtEnd());
}

void UnitReader::SkipRecordBody() {
  int nested = 0;
  while (!AtEnd()) {
    const Token& t = Take();
    if (t.IsWord("record")) ++nested;
    if (t.IsWord("end")) {
      if (nested == 0) return;
      --nested;
    }
  }
}

void UnitReader::SkipToSemicolon() {
  int depth = 0;
  bool first = true;
  while (!AtEnd()) {
    const Token t = Peek();
    if (!first && depth == 0) {
      // The last field of a body needs no ";".
      if (t.IsWord("end") || t.IsWord("implementation")) return;
      const bool starts_line =
          t.line > last_taken_.end_line && !last_taken_.Is(":") && !last_taken_.Is("=");
      if (starts_line && (StartsNextDeclaration(t) || t.IsWord("class"))) return;
    }
    first = false;
    const Token& taken = Take();
    if (taken.IsWord("record") || taken.IsWord("object")) {
      if (!(taken.IsWord("object") && last_before_object_of_)) SkipRecordBody();
      continue;
    }
    last_before_object_of_ = taken.IsWord("of");
    if (taken.Is("(") || taken.Is("[")) ++depth;
    if ((taken.Is(")") || taken.Is("]")) && depth > 0) --depth;
    if (taken.Is(";") && depth == 0) return;
  }
}

}  // namespace scrivet::generator
