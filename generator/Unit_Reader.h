#pragma once
// The reader of a unit's interface section: a small reader of the language's tokens that knows
// the sections (type, const, resourcestring, var, routines), the bodies of classes, records,
// objects, interfaces and helpers with their visibility sections, nested types, and where a
// declaration ends. It walks the tokens once, each step taking at least one token, and passes
// over what it does not know, so every text gives a document. What it finds goes to the
// generator (THelp_Parser), which makes the topics and lists.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "generator/Pascal_Lexer.h"

namespace scrivet::generator {

class THelp_Parser;
class DocumentText;
class SourceLines;

class UnitReader {
 public:
  UnitReader(THelp_Parser& Parser, SourceLines& Lines, DocumentText& Out);
  // Reads up to "implementation" (or the end of the text) and appends the body's topics and
  // lists, the unit's lists last.
  void Read();

 private:
  using Token = PascalToken;
  enum class Section { None, Type, Const, Var };
  // What a type body is; decides its template, its title and its default visibility.
  struct BodyKind {
    std::string name;  // "class", "record", "object", "interface", "record helper", ...
  };

  // Tokens of the code, comments and directives set aside. Inline: the reader looks at the
  // next tokens several times for every one it takes.
  const Token& Peek(size_t Ahead = 0) {
    if (filled_ - head_ > Ahead) return ahead_[head_ + Ahead];
    return Lex(Ahead);
  }
  // Reads tokens until there are more than Ahead ahead (or the text ended); Peek's answer.
  const Token& Lex(size_t Ahead);
  // The next token, taken; valid until the next Take.
  const Token& Take() {
    last_taken_ = Peek();
    if (last_taken_.kind != Token::Kind::End && ++head_ >= 64) Compact();
    return last_taken_;
  }
  // Drops the tokens taken from the front of ahead_.
  void Compact();
  bool PeekWord(std::string_view Lower, size_t Ahead = 0) { return Peek(Ahead).IsWord(Lower); }
  bool PeekSymbol(std::string_view Symbol, size_t Ahead = 0) { return Peek(Ahead).Is(Symbol); }
  bool AtEnd() { return Peek().kind == Token::Kind::End; }

  // Drops the comments that lie before the last token taken.
  void Prune();

  // Unit level.
  void ReadUnitName();
  void ReadRoutine();
  // A constant of a const or resourcestring section; Owner: the path of the type it is
  // declared in (empty at unit level). Documented: its topic is made.
  void ReadConstant(const std::string& Owner, bool Documented);
  void ReadTypeDeclaration(const std::string& Owner, bool Documented);
  // A type that has no body (an enumeration, a set, a procedural type, an alias, ...).
  void ReadTypeTopic(const Token& First, const std::string& Path, std::string& Comment,
                     bool Documented);
  // The text between the parentheses after "class", "object" or "interface" (taken).
  std::string ReadAncestors();

  // Type bodies. Documented: the body's topics are made (false inside a private section, or
  // when the settings name no template for the kind).
  void ReadBody(const std::string& Path, const BodyKind& Kind, const std::string& Ancestor,
                const std::string& Header, const std::string& Comment, bool Documented);
  // The members up to the body's "end" (true) or the end of the text (false).
  bool ReadMembers(const std::string& Path, bool Documented);
  void ReadMember(bool Documented);
  // Skips a field or variable declaration, anonymous record types in it included.
  void SkipToSemicolon();
  // Skips an attribute "[...]" or a GUID.
  void SkipBrackets();
  // Skips to the "end" of a record (or of a variant part), nested records included.
  void SkipRecordBody();

  // The declaration from First to the ";" that ends it (and the directives after it on that
  // line): its source text, lines joined as the topics show them, comments left out. First may
  // already be taken; reading goes on from the next token. NameIndex: the place of the name
  // among the declaration's tokens, for a generic "<...>" after it (kNoName: none). Throws
  // DeclarationNotClosedError when the text ends first and Required.
  static constexpr size_t kNoName = static_cast<size_t>(-2);
  std::string_view Declaration(const Token& First, bool Required, size_t NameIndex);
  // The next tokens are directives in brackets that a ";" ends, on the line they start on.
  bool BracketedDirectives();
  // The source text from one token to another (both included), comments left out, RTF-escaped.
  std::string SourceText(const Token& From, const Token& To);
  void AppendSourceText(std::string& Text, const Token& From, const Token& To);
  // The generic name at the next tokens ("TBox<T: class>" gives "TBox<T>"), taken.
  std::string ReadName();
  // The comments that document the declaration starting at First (Name: its name), each as in
  // the source, separated by line breaks; empty when none.
  std::string CommentBefore(const Token& First, std::string_view Name);
  // A "//" comment after the declaration just read, on its last line.
  std::string CommentAfter();
  // A comment as it stands in the source, over its lines.
  std::string CommentSource(const Token& Comment) const;

  THelp_Parser& parser_;
  PascalLexer lexer_;
  DocumentText& out_;
  // The tokens looked at ahead: ahead_[head_] is the next one.
  std::vector<Token> ahead_;
  size_t head_ = 0;
  size_t filled_ = 0;  // ahead_.size()
  // Comments and directives, in text order, with whether each starts its line; dropped once
  // the reader has passed them.
  struct Aside {
    Token token;
    bool starts_line;
  };
  std::deque<Aside> aside_;
  size_t last_code_line_ = 0;
  Token last_taken_;
  Token last_declared_;  // the last token of the declaration read last
  bool last_before_object_of_ = false;
  bool equals_taken_ = false;  // ReadName took the "=" that follows a generic name
  std::string declaration_;    // the text of the declaration being read
  std::string piece_;          // one line of it
  Section section_ = Section::None;
};

}  // namespace scrivet::generator
