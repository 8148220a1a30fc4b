// The topic of one member or routine: the declaration taken apart, its type names linked, the
// member template filled and, when examples are on, the example topic after it.

#include <algorithm>

#include "generator/Help_Parser.h"
#include "generator/Pascal_Lexer.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Fill.h"
#include "generator/Text_Views.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

// The example links as they must stand in the member templates; removed when examples are off.
constexpr std::string_view kClassExampleLink =
    "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('Txyz_xx_example',1,'','example')}";
constexpr std::string_view kUnitExampleLink =
    "{\\cs16\\uldb\\cf11 Example}{\\cs18\\v\\cf5 !alink('xx_example',1,'','example')}";

constexpr size_t npos = std::string::npos;

}  // namespace

namespace {

// CleanTypeName as a view into Segment.
std::string_view CleanTypeView(std::string_view Segment) {
  std::string_view N = TrimmedView(Segment);
  // A type written on the next source line comes after the scanner's line join.
  if (N.starts_with("\\par ")) N = TrimmedView(N.substr(N.find(' ') + 1));
  return N;
}

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The end of the run of name characters from pos.
size_t WordEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && IsNameChar(text[pos])) ++pos;
  return pos;
}

// The end of the name at pos, its unit or outer type qualifiers with it ("Classes.TStrings").
size_t NameEnd(std::string_view text, size_t pos) {
  pos = WordEnd(text, pos);
  while (pos + 1 < text.size() && text[pos] == '.' && IsNameStart(text[pos + 1])) {
    pos = WordEnd(text, pos + 1);
  }
  return pos;
}

// The end of the escape or control word that starts with the backslash at pos.
size_t EscapeEnd(std::string_view text, size_t pos) {
  const size_t n = text.size();
  size_t end = pos + 1;
  if (end >= n) return n;
  if (text[end] == '\'') return std::min(n, end + 3);
  if (!((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) {
    return end + 1;
  }
  return ControlWordEnd(text, pos);
}

// The words of a type's text that name no type.
bool IsTypeKeyword(std::string_view name) {
  static constexpr std::string_view kKeywords[] = {
      "array",   "of",    "const",  "set",      "file",      "packed",   "specialize",
      "generic", "class", "record", "object",   "procedure", "function", "reference",
      "to",      "var",   "out",    "constref", "string",    "nil",      "type"};
  return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](std::string_view keyword) { return SameNoCase(name, keyword); });
}
}  // namespace

// Appends to Name the type parameters of "<...>" at Open in T, their constraints left out
// ("Find<T: TBase>" gives "Find<T>"); returns where the name ends in T.
static size_t AppendTypeParameters(std::string& Name, std::string_view T, size_t Open) {
  int depth = 0;
  bool constraint = false;
  bool first = true;
  std::string word;
  Name += '<';
  size_t at = Open;
  for (; at < T.size(); ++at) {
    const char c = T[at];
    if (c == '<') ++depth;
    if (c == '>' && --depth == 0) break;
    if (depth != 1) continue;
    if (IsNameByte(c)) {
      word += c;
      continue;
    }
    if (!word.empty() && !constraint) {
      if (!first) Name += ", ";
      Name += word;
      first = false;
    }
    word.clear();
    if (c == ':') constraint = true;
    if (c == ';') constraint = false;
  }
  if (!word.empty() && !constraint) {
    if (!first) Name += ", ";
    Name += word;
  }
  Name += '>';
  return at < T.size() ? at + 1 : at;
}

// An operator written as a symbol ("operator >= (A, B: T): Boolean"): the symbol, else empty.
static std::string_view OperatorSymbol(std::string_view Keyword, std::string_view Rest) {
  if (!SameNoCase(Keyword, "operator") && !SameNoCase(Keyword, "class operator")) return {};
  size_t end = 0;
  while (end < Rest.size() && std::string_view("+-*/=<>:").find(Rest[end]) != npos) ++end;
  return Rest.substr(0, end);
}

// The name that stands for an operator symbol in titles and context strings, as the named
// operators of the language call them.
static std::string OperatorName(std::string_view Symbol) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"+", "Add"},
      {"-", "Subtract"},
      {"*", "Multiply"},
      {"/", "Divide"},
      {"=", "Equal"},
      {"<>", "NotEqual"},
      {"<", "LessThan"},
      {"<=", "LessThanOrEqual"},
      {">", "GreaterThan"},
      {">=", "GreaterThanOrEqual"},
      {":=", "Implicit"},
      {"**", "Power"},
      {"><", "SymmetricDifference"}};
  for (const auto& [symbol, name] : kNames) {
    if (symbol == Symbol) return std::string(name);
  }
  return "Operator";
}

std::string CleanTypeName(std::string_view Segment) {
  return std::string(CleanTypeView(Segment));
}

void THelp_Parser::KeepAnswersOfTheSettings() {
  const std::uint64_t changes = ini_Parmeters != nullptr ? ini_Parmeters->Changes() : 0;
  if (changes != 0 && changes == answers_.changes) return;
  answers_ = SettingsAnswers();
  answers_.changes = changes;
}

bool THelp_Parser::OptionOn(const char* Key, std::optional<bool> SettingsAnswers::*Kept) {
  if (scan_cache_ && answers_.*Kept) return *(answers_.*Kept);
  const bool on = platform::LowerCase(Settings().ReadStringDefault("options", Key, "yes")) == "yes";
  if (scan_cache_) answers_.*Kept = on;
  return on;
}

const std::string& THelp_Parser::TypeLink(std::string_view Name) {
  if (!scan_cache_) return type_value_ = Settings().ReadString("types", std::string(Name));
  auto it = answers_.types.find(Name);
  if (it == answers_.types.end()) {
    std::string key(Name);
    std::string value = Settings().ReadString("types", key);
    it = answers_.types.emplace(std::move(key), std::move(value)).first;
  }
  return it->second;
}

std::string THelp_Parser::MakeMemberTopic(const std::string& Declaration) {
  DocumentText out;
  AppendMemberTopic(out, Declaration);
  return out.Join();
}

void THelp_Parser::AppendMemberTopic(DocumentText& Out, std::string_view Declaration) {
  // Views into the declaration: only the name and a cut property are copied.
  std::string_view T = TrimmedView(Declaration);
  if (T.empty()) return;
  size_t blank = T.find_first_of(" \t");
  if (blank == npos) return;
  // "class function", "class operator", "class property", ...: both words are the keyword.
  if (SameNoCase(T.substr(0, blank), "class")) {
    const size_t second = T.find_first_not_of(" \t", blank + 1);
    const size_t second_end = second == npos ? npos : T.find_first_of(" \t", second);
    if (second_end != npos) blank = second_end;
  }
  const std::string_view Keyword = T.substr(0, blank);
  const size_t name_start = T.find_first_not_of(" \t", blank + 1);
  if (name_start == npos) return;
  const std::string_view symbol = OperatorSymbol(Keyword, T.substr(name_start));
  size_t name_end =
      symbol.empty() ? FindAnyOf(T, " \t[:;(<", name_start) : name_start + symbol.size();
  // A directive right after the name ("BeginUndoBlock{$IFDEF X}") is no part of it.
  if (symbol.empty() && name_end != npos) {
    name_end = std::min(name_end, T.substr(0, name_end).find("\\{", name_start));
  }
  if (name_end == npos || name_end == name_start) return;
  std::string Name(symbol.empty() ? T.substr(name_start, name_end - name_start)
                                  : OperatorName(symbol));
  if (T[name_end] == '<' && symbol.empty()) name_end = AppendTypeParameters(Name, T, name_end);

  std::string kind = "method";
  bool ReadOnly = false;
  bool Abstract = false;
  std::string cut;  // a property cut before its read or write part
  if (SameNoCase(Keyword, "property") || SameNoCase(Keyword, "class property")) {
    kind = SameNoCase(std::string_view(Name).substr(0, 2), "on") ? "event" : "property";
    const size_t read = FindNoCase(T, " read ");
    const size_t write = FindNoCase(T, " write ");
    ReadOnly = write == npos;
    if (read != npos || write != npos) {
      cut.assign(T.substr(0, std::min(read, write)));
      cut += ';';
      T = cut;
    }
  } else {
    // Only the directives are searched: the text after the first ";" that follows the first
    // ")", so a parameter AbstractMode or a result TAbstractShape does not count.
    std::string_view tail = T;
    const size_t close = tail.find(')');
    if (close != npos) tail = tail.substr(close);
    const size_t semicolon = tail.find(';');
    if (semicolon != npos) tail = tail.substr(semicolon + 1);
    const bool marking = OptionOn("Mark_Abstract", &SettingsAnswers::marking);
    Abstract = FindNoCase(tail, "abstract") != npos && marking;
  }

  // A property without a ":" only redeclares one of an ancestor ("property OnClick;").
  const bool typed = kind == "method" || T.find(':') != npos;
  RegisterMember(kind, Name, ReadOnly, Abstract);

  const bool in_class = !CurrentClass.empty();
  const bool examples = OptionOn("Examples", &SettingsAnswers::examples);
  const std::string_view declared =
      name_start < T.size() ? T.substr(name_start) : std::string_view();
  // Without a type template the declaration goes in as it is, without a copy.
  // The linked text is made in a buffer kept from one member to the next.
  const bool linking = !TypeLinkTemplate().empty();
  value_links_.clear();
  if (linking) {
    linked_.clear();
    AppendLinkedTypes(linked_, declared);
  }
  const std::string_view Full = linking ? std::string_view(linked_) : declared;
  const std::string& topic = in_class ? ClassMethodTemplate : UnitMethodTemplate;
  const std::string& unit_name = EscapedUnitName();
  const FillKind use = in_class ? FillKind::ClassMember : FillKind::UnitMember;
  const size_t begin = Out.size();
  const size_t part = Outline != nullptr ? Outline->parts.size() : 0;
  // The declaration is the first value of both fills.
  if (examples) {
    const Replacement replacements[] = {{"xFull_Property", Full}, {"xProperty", Keyword},
                                        {"Txyz", CurrentClass},   {"xx", Name},
                                        {"xMethodType", kind},    {"%Unit", unit_name}};
    FillDescribed(Out, use, topic, replacements, 0, &value_links_);
    const size_t example = Out.size();
    Report(HelpOutlinePart::Kind::Member, Name, kind, {}, begin, example);
    AppendExampleTopic(Out, in_class ? ClassExampleTemplate : UnitExampleTemplate, Name, Keyword,
                       kind);
    Report(HelpOutlinePart::Kind::Example, Name, kind, {}, example, Out.size());
  } else {
    // The example link goes before the names are put in, so it must stand in the template
    // exactly as written.
    const Replacement replacements[] = {{"xFull_Property", Full},
                                        {"xProperty", Keyword},
                                        {in_class ? kClassExampleLink : kUnitExampleLink, ""},
                                        {"Txyz", CurrentClass},
                                        {"xx", Name},
                                        {"xMethodType", kind},
                                        {"%Unit", unit_name}};
    FillDescribed(Out, use, topic, replacements, 0, &value_links_);
    Report(HelpOutlinePart::Kind::Member, Name, kind, {}, begin, Out.size());
  }
  if (Outline != nullptr && part < Outline->parts.size()) Outline->parts[part].typed = typed;
}

namespace {

const std::string kProjectTypeTemplate = "{\\uldb %1}{\\v %2}";

}  // namespace

const std::string& THelp_Parser::TypeLinkTemplate() const {
  return TypeTemplate.empty() && LinkProjectTypes ? kProjectTypeTemplate : TypeTemplate;
}

const std::string& THelp_Parser::ProjectTypeTemplate() const {
  // A template that leads into another help file ("%2@other.hlp") is for the entries of
  // [types]; the project's own types are topics of the project.
  return TypeTemplate.empty() || TypeTemplate.find('@') != std::string::npos ? kProjectTypeTemplate
                                                                             : TypeTemplate;
}

std::string THelp_Parser::LinkTypes(std::string_view Text) {
  if (TypeLinkTemplate().empty()) return std::string(Text);
  std::string out;
  AppendLinkedTypes(out, Text);
  return out;
}

void THelp_Parser::AppendLinkedTypes(std::string& out, std::string_view Text) {
  const std::string_view text = Text;
  out.reserve(out.size() + text.size());
  // R of the walk is text from pos on. The next ":" and ";" are remembered and searched again
  // only once pos has passed them, so the walk stays linear in the length of the text.
  size_t pos = 0;
  size_t colon = text.find(':');
  size_t semicolon = text.find(';');
  for (;;) {
    if (colon != npos && colon < pos) colon = text.find(':', pos);
    if (semicolon != npos && semicolon < pos) semicolon = text.find(';', pos);
    // A ":" anywhere in R wins over a ";" before it: parameter names are never looked up.
    const size_t p = colon != npos ? colon : semicolon;
    if (p == npos) break;
    out.append(text.substr(pos, p + 1 - pos));
    pos = p + 1;
    size_t end = FindAnyOf(text, ";)=]", pos);
    if (end == npos) end = text.size();
    const std::string_view segment = text.substr(pos, end - pos);
    const std::string_view N = CleanTypeView(segment);
    const std::string& V = TypeLink(N);
    if (V.empty()) {
      if (LinkProjectTypes) {
        AppendProjectTypeLinks(out, segment);
      } else {
        out.append(segment);
      }
    } else {
      // N is cut from the segment, so its first occurrence in R lies in the segment; what
      // stood before it is kept, what stood after it (trailing blanks) is not.
      const size_t at = N.empty() ? npos : segment.find(N);
      if (at != npos) out.append(segment.substr(0, at));
      Fill(out, FillKind::TypeLink, TypeLinkTemplate(), {{"%1", N}, {"%2", V}});
    }
    pos = end;
  }
  out.append(text.substr(pos));
}

void THelp_Parser::AppendProjectTypeLinks(std::string& out, std::string_view Text) {
  const std::string_view text = Text;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char c = text[pos];
    if (c == '\\') {
      // An escape or a control word is copied; a word right after an escape of a character
      // ("\\'e9t", "\\u1055?x") is the rest of a name that no link can name.
      pos = EscapeEnd(text, pos);
      const bool character = pos > start + 1 && (text[start + 1] == '\'' || text[start + 1] == 'u');
      if (character) pos = WordEnd(text, pos);
      out.append(text.substr(start, pos - start));
      continue;
    }
    if (!IsNameStart(c)) {
      // A number is copied whole ("1E3" names no type); any other character alone.
      pos = IsNameChar(c) ? WordEnd(text, pos) : pos + 1;
      out.append(text.substr(start, pos - start));
      continue;
    }
    pos = NameEnd(text, pos);
    const std::string_view name = text.substr(start, pos - start);
    // A name that runs into an escaped character is no whole name.
    const bool cut = pos + 1 < text.size() && text[pos] == '\\' &&
                     (text[pos + 1] == '\'' || text[pos + 1] == 'u');
    if (cut || IsTypeKeyword(name)) {
      out.append(name);
      continue;
    }
    const std::string& entry = TypeLink(name);
    if (!entry.empty()) {
      Fill(out, FillKind::TypeLink, TypeLinkTemplate(), {{"%1", name}, {"%2", entry}});
      continue;
    }
    // The project links the name once it knows whether it documents the type.
    value_links_.push_back({out.size(), out.size() + name.size(), std::string(name)});
    out.append(name);
  }
}

std::string THelp_Parser::MakeExampleTopic(const std::string& Template, const std::string& Name,
                                           const std::string& Keyword, const std::string& Kind) {
  DocumentText out;
  AppendExampleTopic(out, Template, Name, Keyword, Kind);
  return out.Join();
}

// The example template is Template followed by CR LF; no placeholder holds a line break, so the
// line break is appended after the fill instead of to a copy of the template.
void THelp_Parser::AppendExampleTopic(DocumentText& Out, const std::string& Template,
                                      std::string_view Name, std::string_view Keyword,
                                      std::string_view Kind) {
  const std::string& unit_name = EscapedUnitName();
  const FillKind use = &Template == &ClassExampleTemplate  ? FillKind::ClassExample
                       : &Template == &UnitExampleTemplate ? FillKind::UnitExample
                                                           : FillKind::Count;
  Fill(Out, use, Template,
       {{"xProperty", Keyword},
        {"xx", Name},
        {"xMethodType", Kind},
        {"Txyz", CurrentClass},
        {"%Unit", unit_name}});
  Out += platform::kCrLf;
}

}  // namespace scrivet::generator
