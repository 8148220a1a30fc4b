// The unit scanner: one pass over the lines of the interface section, a small state machine
// of fixed words (see THelp_Parser::ScanUnit), and the class topic.

#include <optional>

#include "components/qvCommon.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Source_Lines.h"
#include "generator/Template_Fill.h"
#include "generator/Text_Views.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

// Put between the joined lines of a declaration, so each source line starts a new paragraph
// of the topic with its indentation kept.
constexpr std::string_view kJoin = " \\par   ";

constexpr std::string_view kDeclarationWords =
    ";procedure;function;constructor;destructor;property;";

bool IsScopeWord(std::string_view line) {
  return line == "private" || line == "protected" || line == "public" || line == "published";
}

// The text between the first Start (in any letter case) and the next Stop after it; empty when
// either is missing (as components::TextBetween).
std::string_view BetweenNoCase(std::string_view s, std::string_view start, char stop) {
  const size_t at = FindNoCase(s, start);
  if (at == std::string_view::npos) return {};
  const std::string_view after = s.substr(at + start.size());
  const size_t end = after.find(stop);
  return end == std::string_view::npos ? std::string_view() : after.substr(0, end);
}

// The text after the first "=" begins with "class" in any letter case.
bool IsClassHeader(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view after = TrimmedView(line.substr(equals + 1));
  return after.size() >= 5 && SameNoCase(after.substr(0, 5), "class");
}

// The first word (the text before the first blank, trimmed; empty without a blank) is one that
// starts a declaration: ";" + word + ";" occurs in kDeclarationWords, letter case ignored.
bool StartsDeclaration(std::string_view line, std::string_view& word) {
  const size_t blank = line.find(' ');
  word = blank == std::string_view::npos ? std::string_view() : TrimmedView(line.substr(0, blank));
  if (word.size() + 2 > kDeclarationWords.size()) return false;
  // Every word of the list starts with one of these: most lines end here.
  const char first = word.empty() ? ' ' : LowerAscii(word[0]);
  if (first != 'p' && first != 'f' && first != 'c' && first != 'd') return false;
  // The key is built on the stack: this runs for every line of the interface.
  char key[kDeclarationWords.size()];
  key[0] = ';';
  for (size_t i = 0; i < word.size(); ++i) key[i + 1] = LowerAscii(word[i]);
  key[word.size() + 1] = ';';
  return kDeclarationWords.find(std::string_view(key, word.size() + 2)) != std::string_view::npos;
}

bool Holds(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || u >= 128;
}

// The unit's name when the trimmed line is a unit line: "unit" in any letter case, a blank or a
// tab, then after blanks and tabs a non-empty name (ASCII letters, digits, "_", "." and bytes of
// 128 and above), and a ";" somewhere after it. Hint directives and comments after the name are
// dropped.
std::optional<std::string_view> UnitLineName(std::string_view line) {
  if (line.size() < 5 || !SameNoCase(line.substr(0, 4), "unit") || !IsBlankOrTab(line[4])) {
    return std::nullopt;
  }
  size_t start = 5;
  while (start < line.size() && IsBlankOrTab(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && IsNameByte(line[end])) ++end;
  if (end == start || line.find(';', end) == std::string_view::npos) return std::nullopt;
  return line.substr(start, end - start);
}

// What the joining tests look at in the text joined so far. The join itself holds none of the
// characters looked for, so the pieces can be taken one by one.
struct JoinState {
  bool semicolon = false;
  bool open = false;
  bool close = false;
  bool semicolon_after_close = false;  // after the first ")"

  void Take(std::string_view piece) {
    semicolon = semicolon || Holds(piece, ';');
    open = open || Holds(piece, '(');
    if (close) {
      semicolon_after_close = semicolon_after_close || Holds(piece, ';');
    } else if (const size_t at = piece.find(')'); at != std::string_view::npos) {
      close = true;
      semicolon_after_close = piece.find(';', at + 1) != std::string_view::npos;
    }
  }
};

// Joins the declaration whose first line (trimmed) is FirstLine: until it holds a ";", then
// until a "(" has its ")", then one line more when nothing after the first ")" holds a ";".
// The tests look at the source text; the result holds every source line RTF-escaped and the
// joins unescaped. Lines is left on the last line taken; each line is looked at once, so long
// declarations stay linear. The result is a view of Storage, whose room is kept from one
// declaration to the next.
std::string_view JoinDeclaration(SourceLines& Lines, const RtfEscaper& Escape,
                                 std::string_view FirstLine, std::string& Storage) {
  const size_t first = Lines.LineNumber();
  JoinState state;
  state.Take(FirstLine);
  Storage.clear();
  Escape.AppendTo(Storage, FirstLine);
  auto join = [&] {
    std::string_view line;
    if (!Lines.Next(line)) {
      throw DeclarationNotClosedError(first);
    }
    state.Take(line);
    Storage += kJoin;
    Escape.AppendTo(Storage, line);
  };
  while (!state.semicolon) join();
  if (state.open) {
    while (!state.close) join();
  }
  if (state.close && !state.semicolon_after_close) join();
  return Storage;
}

}  // namespace

std::string THelp_Parser::ScanUnit(const platform::StringList& Lines) {
  SourceLines lines(Lines);
  return ScanUnit(lines);
}

std::string THelp_Parser::ScanUnit(SourceLines& Lines) {
  DocumentText body;
  ScanUnit(Lines, body);
  return body.Join();
}

void THelp_Parser::ScanUnit(SourceLines& Lines, DocumentText& Body) {
  if (Lines.Utf8()) {
    escape_.FromUtf8(DeclaredCodePage(HeaderTemplate));
  } else {
    escape_.KeepBytes();
  }
  escaped_unit_valid_ = false;
  UnitName.assign(1, ' ');  // a single blank until a "unit" line names the unit
  CurrentClass.clear();
  CurrentScope = "start";
  ScanScope scope(*this);
  try {
    ScanLines(Lines, Body);
  } catch (const FillTooLargeError&) {
    throw DocumentTooLargeError(UnitName);
  }
  Body += '}';
}

void THelp_Parser::ScanLines(SourceLines& Lines, DocumentText& output) {
  bool InComment = false;
  std::string declaration;  // the joined text of a declaration, kept for its room
  std::string_view source_line;
  while (Lines.Next(source_line)) {
    // Text put in the document by a raw append, not a template fill, is counted here.
    if (output.size() > kDocumentLimit) throw FillTooLargeError();
    std::string_view line = TrimmedView(source_line);
    if (InComment) {
      const size_t close = line.find('}');
      if (close == std::string::npos) continue;
      InComment = false;
      line = TrimmedView(line.substr(close + 1));
    }
    if (const auto name = UnitLineName(line)) {
      UnitName = *name;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '{') {
      if (line.back() != '}') InComment = true;
      continue;
    }
    if (line.front() == '/') continue;
    if (IsScopeWord(line)) {
      CurrentScope = line;
      continue;
    }
    if (line == "end;") {
      CurrentScope = "end";
      if (!CurrentClass.empty()) AppendClassLists(output);
      CurrentClass.clear();
      continue;
    }
    if (line == "implementation") {
      AppendUnitLists(output);
      return;
    }
    if (IsClassHeader(line)) {
      // Forward declarations, class references and one-line classes hold a ";".
      if (Holds(line, ';')) continue;
      CurrentClass = escape_(TrimmedView(line.substr(0, line.find('='))));
      AppendClassTopic(output, line);
      continue;
    }
    if (std::string_view(CurrentScope) == "private") continue;
    std::string_view first_word;
    if (!StartsDeclaration(line, first_word)) continue;
    if (SameNoCase(TrimmedView(BetweenNoCase(line, "procedure", ';')), "register")) {
      continue;  // the unit's registration routine has no topic
    }
    if (std::string_view(CurrentScope) == "published" && SameNoCase(first_word, "property") &&
        !Holds(line, ':')) {
      // Only makes an inherited property published: a list entry, no topic.
      RegisterMember("property", "** " + escape_(TrimmedView(BetweenNoCase(line, "property", ';'))),
                     false, false);
      continue;
    }
    AppendMemberTopic(output, JoinDeclaration(Lines, escape_, line, declaration));
  }
}

std::string THelp_Parser::MakeClassTopic(const std::string& Line) {
  DocumentText out;
  AppendClassTopic(out, Line);
  return out.Join();
}

void THelp_Parser::AppendClassTopic(DocumentText& Out, std::string_view Line) {
  std::string S = platform::Trim(Line);
  if (S.empty()) return;
  S = components::TextAfter(S, "class");
  S = components::TextAfter(S, "(");
  S = components::TextBefore(S, ")");
  AncestorClass = escape_(platform::Trim(S));
  if (AncestorClass.empty()) AncestorClass = "TObject";
  AddUnitClass(CurrentClass);
  const size_t begin = Out.size();
  Fill(Out, FillKind::ClassTopic, ClassesTemplate,
       {{"Txyz", CurrentClass}, {"%Unit", EscapedUnitName()}, {"TComponent", AncestorClass}});
  Report(HelpOutlinePart::Kind::Class, CurrentClass, {}, AncestorClass, begin, Out.size());
}

}  // namespace scrivet::generator
