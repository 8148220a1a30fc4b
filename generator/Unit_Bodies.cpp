// The type declarations of the unit reader: what follows "Name =", the bodies of classes,
// records, objects, interfaces and helpers, and their members.

#include "generator/Document_Text.h"
#include "generator/Help_Parser.h"
#include "generator/Text_Views.h"
#include "generator/Unit_Reader.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

using Token = PascalToken;

}  // namespace

std::string UnitReader::ReadAncestors() {
  if (!PeekSymbol("(")) return {};
  const Token open = Take();
  int depth = 1;
  Token close = open;
  while (depth > 0 && !AtEnd()) {
    close = Take();
    if (close.Is("(")) ++depth;
    if (close.Is(")")) --depth;
  }
  if (close.line == open.line && close.Is(")")) {
    return std::string(TrimmedView(
        lexer_.Line(open.line).substr(open.end_column, close.column - open.end_column)));
  }
  // Over several lines: the words and symbols as one text.
  std::string text;
  for (size_t n = open.line; n <= close.line && n <= lexer_.LinesTaken(); ++n) {
    std::string_view line = lexer_.Line(n);
    const size_t end = n == close.line ? std::min(close.column, line.size()) : line.size();
    const size_t begin = n == open.line ? std::min(open.end_column, end) : 0;
    line = TrimmedView(line.substr(begin, end - begin));
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

void UnitReader::ReadTypeDeclaration(const std::string& Owner, bool Documented) {
  const Token first = Peek();
  if (first.kind != Token::Kind::Word) {
    Take();
    return;
  }
  std::string comment = CommentBefore(first, first.text);
  // "generic TList<T> = class": the word only marks the generic declaration.
  if (first.IsWord("generic") && Peek(1).kind == Token::Kind::Word) Take();
  equals_taken_ = false;
  const std::string name = ReadName();
  const std::string path = Owner.empty() ? name : Owner + "." + name;
  if (!equals_taken_ && !PeekSymbol("=")) {
    SkipToSemicolon();
    return;
  }
  if (!equals_taken_) Take();
  BodyKind kind;
  if (PeekWord("type") && PeekWord("helper", 1)) {
    Take();
    Take();
    kind.name = "type helper";
  } else if (PeekWord("type") && !PeekSymbol("(", 1)) {
    Take();  // a distinct type: TMyInt = type Integer
  }
  // "packed" changes the layout, not the kind.
  if (PeekWord("packed") || PeekWord("bitpacked")) Take();
  const bool class_word = Peek().IsAnyWord({"class", "objcclass", "objccategory", "cppclass"});
  const bool interface_word = Peek().IsAnyWord({"interface", "dispinterface", "objcprotocol"});
  if (!kind.name.empty()) {
    // a type helper: its kind is known
  } else if ((class_word || interface_word) &&
             (PeekSymbol(";", 1) || (PeekWord("external", 1) && PeekSymbol(";", 2)) ||
              (PeekWord("external", 1) && PeekWord("name", 2) && PeekSymbol(";", 4)))) {
    // (An Objective-C class or protocol declared "external name 'X';" is declared elsewhere.)
    // A forward declaration: the type's topic comes with its full declaration.
    while (!AtEnd() && !Take().Is(";")) {
    }
    return;
  } else if (class_word && !PeekWord("of", 1)) {
    Take();
    kind.name = "class";
    if (PeekWord("helper")) {
      Take();
      kind.name = "class helper";
    }
    while (Peek().IsAnyWord({"abstract", "sealed", "external"})) Take();
  } else if (PeekWord("record")) {
    Take();
    kind.name = "record";
    if (PeekWord("object")) Take();  // both branches of "{$ifdef} record {$else} object"
    if (PeekWord("helper")) {
      Take();
      kind.name = "record helper";
    }
  } else if (PeekWord("object")) {
    Take();
    kind.name = "object";
    if (PeekWord("record")) Take();  // both branches of "{$ifdef} object {$else} record"
  } else if (interface_word) {
    kind.name = platform::LowerCase(Take().text);
    if (kind.name == "objcprotocol") kind.name = "interface";
    while (PeekWord("external")) Take();
  }
  // An Objective-C class may name its external name: objcclass external name 'NSObject' (...).
  if (!kind.name.empty() && PeekWord("name") && Peek(1).kind == Token::Kind::String) {
    Take();
    Take();
  }
  if (kind.name.empty()) {
    ReadTypeTopic(first, path, comment, Documented);
    return;
  }
  std::string ancestor = ReadAncestors();
  if (kind.name.ends_with("helper") && PeekWord("for")) {
    Take();
    if (Peek().kind == Token::Kind::Word) Take();
    while (PeekSymbol(".") && Peek(1).kind == Token::Kind::Word) {
      Take();
      Take();
    }
  }
  if (PeekSymbol("[")) SkipBrackets();  // an interface's GUID
  const std::string header = SourceText(first, last_taken_);
  ReadBody(path, kind, ancestor, header, comment, Documented);
}

void UnitReader::ReadTypeTopic(const Token& First, const std::string& Path, std::string& Comment,
                               bool Documented) {
  // An enumeration's values: the names at the start of the list and after each ",".
  std::string values;
  if (PeekSymbol("(")) {
    bool value_next = true;
    for (size_t k = 1; !Peek(k).Is(")") && Peek(k).kind != Token::Kind::End && k < 100000; ++k) {
      const Token& t = Peek(k);
      if (value_next && t.kind == Token::Kind::Word) values.append(t.text).push_back('\n');
      value_next = t.Is(",");
    }
  }
  const std::string_view text = Declaration(First, false, kNoName);
  if (!Documented) return;
  if (Comment.empty()) Comment = CommentAfter();
  parser_.DeclareType(out_, Path, text, values, Comment);
}

void UnitReader::ReadBody(const std::string& Path, const BodyKind& Kind,
                          const std::string& Ancestor, const std::string& Header,
                          const std::string& Comment, bool Documented) {
  const std::string scope = CurrentScope;
  const bool nested = parser_.InBody();
  const bool made =
      Documented && parser_.OpenBody(out_, Path, Kind.name, Ancestor, Header, Comment);
  bool closed = true;
  if (PeekSymbol(";")) {
    Take();  // a class declared on one line, such as an exception class
  } else {
    closed = ReadMembers(Path, made);
  }
  if (made) parser_.CloseBody(out_);
  if (nested) {
    CurrentScope = scope;
  } else if (closed) {
    CurrentScope = "end";
  }
}

bool UnitReader::ReadMembers(const std::string& Path, bool Documented) {
  enum class Part { Fields, Types, Constants } part = Part::Fields;
  for (;;) {
    Prune();
    const Token t = Peek();
    if (t.kind == Token::Kind::End || t.IsWord("implementation")) return false;
    const bool visible = std::string_view(CurrentScope) != "private";
    if (t.IsWord("end")) {
      Take();
      while (Peek().IsHintWord() || Peek().kind == Token::Kind::String) {
        Take();
      }
      if (PeekSymbol(";")) Take();
      return true;
    }
    if (t.IsVisibilityWord()) {
      std::string word(Take().text);
      if (SameNoCase(word, "strict") && Peek().kind == Token::Kind::Word) word = Take().text;
      word = platform::LowerCase(word);
      CurrentScope = word == "automated" ? "public" : word;
      part = Part::Fields;
    } else if (t.IsWord("case")) {
      SkipRecordBody();  // a variant part runs to the record's end
      if (PeekSymbol(";")) Take();
      return true;
    } else if (t.Is("[")) {
      SkipBrackets();  // an attribute
    } else if (t.IsWord("class") && Peek(1).IsAnyWord({"var", "threadvar"})) {
      Take();
      Take();
      part = Part::Fields;
    } else if (t.IsWord("generic") && (Peek(1).IsMemberWord() || Peek(1).IsWord("class"))) {
      Take();  // marks a generic method
    } else if (t.IsMemberWord() || (t.IsWord("class") && Peek(1).IsMemberWord())) {
      ReadMember(Documented && visible);
      part = Part::Fields;
    } else if (t.IsAnyWord({"var", "threadvar"})) {
      Take();
      part = Part::Fields;
    } else if (t.IsAnyWord({"const", "resourcestring"})) {
      Take();
      part = Part::Constants;
    } else if (t.IsWord("type")) {
      Take();
      part = Part::Types;
    } else if (t.kind == Token::Kind::Word && part == Part::Types) {
      ReadTypeDeclaration(Path, Documented && visible);
    } else if (t.kind == Token::Kind::Word && part == Part::Constants) {
      ReadConstant(Path, Documented && visible);
    } else if (t.kind == Token::Kind::Word) {
      SkipToSemicolon();  // a field
    } else {
      Take();
    }
  }
}

void UnitReader::ReadMember(bool Documented) {
  const Token first = Peek();
  const size_t name_index = first.IsWord("class") ? 2 : 1;
  std::string comment = CommentBefore(first, Peek(name_index).text);
  // "procedure IShowable.Hide = DoHide;" maps an interface's method to another: no member.
  const bool mapping = PeekSymbol(".", name_index + 1) && PeekSymbol("=", name_index + 3);
  const std::string_view text = Declaration(first, true, name_index);
  if (!Documented || mapping) return;
  if (comment.empty()) comment = CommentAfter();
  parser_.DeclareRoutineOrMember(out_, text, comment);
}

}  // namespace scrivet::generator
