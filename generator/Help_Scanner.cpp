// The unit scanner: one pass over the lines of the interface section, a small state machine
// of fixed words (see THelp_Parser::ScanUnit), and the class topic.

#include "components/qvCommon.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Fill.h"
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

// Joins the declaration that starts on line Index (FirstLine is that line trimmed): until it
// holds a ";", then until a "(" has its ")", then one line more when nothing after the first
// ")" holds a ";". The tests look at the source text; the result holds every source line
// RTF-escaped and the joins unescaped. Index is left on the last line taken.
std::string JoinDeclaration(const platform::StringList& Lines, size_t& Index,
                            const std::string& FirstLine) {
  const size_t first = Index;
  std::string source = FirstLine;
  std::string text = RtfEscape(FirstLine);
  auto join = [&]() -> const std::string& {
    if (Index + 1 >= Lines.Count()) {
      throw DeclarationNotClosedError(first + 1);
    }
    const std::string& line = Lines[++Index];
    source += kJoin;
    source += line;
    text += kJoin;
    text += RtfEscape(line);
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
  UnitName.assign(1, ' ');  // a single blank until a "unit" line names the unit
  CurrentClass.clear();
  CurrentScope = "start";
  bool InComment = false;
  std::string output;
  bool implementation = false;

  for (size_t index = 0; index < Lines.Count() && !implementation; ++index) {
    // Lines loaded from a file have lost its byte order mark already; lines from elsewhere may
    // still carry one, which would hide the "unit" line.
    std::string line = platform::Trim(index == 0 ? platform::SkipByteOrderMark(Lines[0])
                                                 : std::string_view(Lines[index]));
    if (InComment) {
      const size_t close = line.find('}');
      if (close == std::string::npos) continue;
      InComment = false;
      line = platform::Trim(std::string_view(line).substr(close + 1));
    }
    if (platform::StartsWith(line, "unit")) {
      const size_t semicolon = line.find(';');
      if (semicolon != std::string::npos && semicolon >= 4) {
        UnitName = platform::Trim(std::string_view(line).substr(4, semicolon - 4));
      }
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
      outline_at_ = output.size();
      if (!CurrentClass.empty()) output += MakeClassLists();
      CurrentClass.clear();
      continue;
    }
    if (line == "implementation") {
      outline_at_ = output.size();
      output += MakeUnitLists();
      implementation = true;
      continue;
    }
    if (IsClassHeader(line)) {
      // Forward declarations, class references and one-line classes hold a ";".
      if (Holds(line, ';')) continue;
      CurrentClass = RtfEscape(platform::Trim(components::TextBefore(line, "=")));
      outline_at_ = output.size();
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
          "** " + RtfEscape(platform::Trim(components::TextBetween(line, "property", ";"))), false,
          false);
      continue;
    }
    const std::string declaration = JoinDeclaration(Lines, index, line);
    outline_at_ = output.size();
    output += MakeMemberTopic(declaration);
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
  AncestorClass = RtfEscape(platform::Trim(S));
  if (AncestorClass.empty()) AncestorClass = "TObject";
  AddUnitClass(CurrentClass);
  std::string topic = FillTemplate(
      ClassesTemplate,
      {{"Txyz", CurrentClass}, {"%Unit", RtfEscape(UnitName)}, {"TComponent", AncestorClass}});
  Report(THelpOutlinePart::Kind::Class, CurrentClass, {}, AncestorClass, 0, topic.size());
  return topic;
}

}  // namespace scrivet::generator
