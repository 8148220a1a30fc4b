// The unit scanner: one pass over the lines of the interface section, a small state machine
// of fixed words (see THelp_Parser::ScanUnit), and the class topic.

#include <optional>

#include "components/qvCommon.h"
#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Source_Lines.h"
#include "generator/Template_Fill.h"
#include "platform/Errors.h"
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

// The text after the first "=" begins with "class" in any letter case.
bool IsClassHeader(const std::string& line) {
  if (line.find('=') == std::string::npos) return false;
  const std::string after = platform::Trim(components::TextAfter(line, "="));
  return platform::LowerCase(std::string_view(after).substr(0, 5)) == "class";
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
  if (line.size() < 5 || platform::LowerCase(line.substr(0, 4)) != "unit" ||
      !IsBlankOrTab(line[4])) {
    return std::nullopt;
  }
  size_t start = 5;
  while (start < line.size() && IsBlankOrTab(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && IsNameByte(line[end])) ++end;
  if (end == start || line.find(';', end) == std::string_view::npos) return std::nullopt;
  return line.substr(start, end - start);
}

// Joins the declaration that starts on line Index (FirstLine is that line trimmed): until it
// holds a ";", then until a "(" has its ")", then one line more when nothing after the first
// ")" holds a ";". The tests look at the source text; the result holds every source line
// RTF-escaped and the joins unescaped. Lines is left on the last line taken.
std::string JoinDeclaration(TSourceLines& Lines, const TRtfEscaper& Escape,
                            const std::string& FirstLine) {
  const size_t first = Lines.LineNumber();
  std::string source = FirstLine;
  std::string text = Escape(FirstLine);
  auto join = [&]() -> std::string_view {
    std::string_view line;
    if (!Lines.Next(line)) {
      throw platform::Error("The declaration that starts at line " + std::to_string(first) +
                            " is not closed before the end of the file.");
    }
    source += kJoin;
    source += line;
    text += kJoin;
    Escape.AppendTo(text, line);
    return line;
  };
  // Each test looks only at the line just joined, so long declarations stay linear.
  bool closed = Holds(source, ';');
  while (!closed) closed = Holds(join(), ';');
  if (Holds(source, '(')) {
    bool paired = Holds(source, ')');
    while (!paired) paired = Holds(join(), ')');
  }
  const size_t close = source.find(')');
  if (close != std::string::npos && source.find(';', close + 1) == std::string::npos) join();
  return text;
}

}  // namespace

std::string THelp_Parser::ScanUnit(const platform::StringList& Lines) {
  TSourceLines lines(Lines);
  return ScanUnit(lines);
}

std::string THelp_Parser::ScanUnit(TSourceLines& Lines) {
  if (Lines.Utf8()) {
    escape_.FromUtf8(DeclaredCodePage(HeaderTemplate));
  } else {
    escape_.KeepBytes();
  }
  UnitName.assign(1, ' ');  // a single blank until a "unit" line names the unit
  CurrentClass.clear();
  CurrentScope = "start";
  bool InComment = false;
  std::string output;
  bool implementation = false;

  std::string_view source_line;
  while (!implementation && Lines.Next(source_line)) {
    std::string line = platform::Trim(source_line);
    if (InComment) {
      const size_t close = line.find('}');
      if (close == std::string::npos) continue;
      InComment = false;
      line = platform::Trim(std::string_view(line).substr(close + 1));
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
      if (!CurrentClass.empty()) output += MakeClassLists();
      CurrentClass.clear();
      continue;
    }
    if (line == "implementation") {
      output += MakeUnitLists();
      implementation = true;
      continue;
    }
    if (IsClassHeader(line)) {
      // Forward declarations, class references and one-line classes hold a ";".
      if (Holds(line, ';')) continue;
      CurrentClass = escape_(platform::Trim(components::TextBefore(line, "=")));
      output += MakeClassTopic(line);
      continue;
    }
    if (CurrentScope == "private") continue;
    const std::string first_word =
        platform::LowerCase(platform::Trim(components::TextBefore(line, " ")));
    if (kDeclarationWords.find(";" + first_word + ";") == std::string_view::npos) continue;
    if (platform::LowerCase(platform::Trim(components::TextBetween(line, "procedure", ";"))) ==
        "register") {
      continue;  // the unit's registration routine has no topic
    }
    if (CurrentScope == "published" && first_word == "property" && !Holds(line, ':')) {
      // Only makes an inherited property published: a list entry, no topic.
      RegisterMember(
          "property",
          "** " + escape_(platform::Trim(components::TextBetween(line, "property", ";"))), false,
          false);
      continue;
    }
    output += MakeMemberTopic(JoinDeclaration(Lines, escape_, line));
  }
  output += '}';
  return output;
}

std::string THelp_Parser::MakeClassTopic(const std::string& Line) {
  std::string S = platform::Trim(Line);
  if (S.empty()) return {};
  S = components::TextAfter(S, "class");
  S = components::TextAfter(S, "(");
  S = components::TextBefore(S, ")");
  AncestorClass = escape_(platform::Trim(S));
  if (AncestorClass.empty()) AncestorClass = "TObject";
  AddUnitClass(CurrentClass);
  return FillTemplate(
      ClassesTemplate,
      {{"Txyz", CurrentClass}, {"%Unit", escape_(UnitName)}, {"TComponent", AncestorClass}});
}

}  // namespace scrivet::generator
