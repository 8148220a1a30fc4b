// The scan of a unit (the unit reader walks it) and the topics of what it declares: classes and
// the other bodies, types and constants; member topics are in Help_Members.cpp.

#include "components/qvCommon.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Source_Lines.h"
#include "generator/Template_Fill.h"
#include "generator/Text_Views.h"
#include "generator/Unit_Reader.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

// The text between the first Start (in any letter case) and the next Stop after it; empty when
// either is missing (as components::TextBetween).
std::string_view BetweenNoCase(std::string_view s, std::string_view start, char stop) {
  const size_t at = FindNoCase(s, start);
  if (at == std::string_view::npos) return {};
  const std::string_view after = s.substr(at + start.size());
  const size_t end = after.find(stop);
  return end == std::string_view::npos ? std::string_view() : after.substr(0, end);
}

}  // namespace

std::string THelp_Parser::ScanUnit(const platform::StringList& Lines) {
  SourceLines lines(Lines);
  return ScanUnit(lines);
}

// Collects the topics in a DocumentText and joins them once at the end. A caller that has its own
// buffer uses the overload below.
std::string THelp_Parser::ScanUnit(SourceLines& Lines) {
  DocumentText body;
  ScanUnit(Lines, body);
  return body.Join();
}

// Resets what an earlier scan left behind before the reader starts, so one parser can scan unit
// after unit. The templates must be read first, since the code page comes from HeaderTemplate.
void THelp_Parser::ScanUnit(SourceLines& Lines, DocumentText& Body) {
  if (Lines.Utf8()) {
    escape_.FromUtf8(DeclaredCodePage(HeaderTemplate));
  } else {
    escape_.KeepBytes();
  }
  // UnitName changes on the next line, so an escaped form kept from the last unit must not be used
  // again.
  escaped_unit_valid_ = false;
  UnitName.assign(1, ' ');  // a single blank until a "unit" line names the unit
  CurrentClass.clear();
  CurrentComment.clear();
  CurrentScope = "start";
  bodies_.clear();
  classes_.clear();
  types_listed_ = constants_listed_ = false;
  ids_.Clear();
  ScanScope scope(*this);
  try {
    UnitReader(*this, Lines, Body).Read();
  } catch (const FillTooLargeError&) {
    // Names the unit in the error. If the fill fails before a "unit" line was read, that name is
    // still the single blank.
    throw DocumentTooLargeError(UnitName);
  }
  // Closes the RTF group around the document. An exception skips this, so Body is complete only
  // after a normal return.
  Body += '}';
}

// Sorts a declaration into one of three outcomes: skipped, entered in a list only, or given a full
// topic by AppendMemberTopic.
void THelp_Parser::DeclareRoutineOrMember(DocumentText& Out, std::string_view Declaration,
                                          const std::string& Comment) {
  const std::string_view T = TrimmedView(Declaration);
  // "procedure Register;" gives " Register", which matches once trimmed. "procedure Register(A:
  // Integer);" gives "Register(A: Integer)" and goes on to get a topic.
  if (SameNoCase(TrimmedView(BetweenNoCase(T, "procedure", ';')), "register")) {
    return;  // the unit's registration routine has no topic
  }
  const size_t blank = T.find(' ');
  const std::string_view first_word = blank == std::string_view::npos ? T : T.substr(0, blank);
  // In a published section "property Align;" has no ":" and is listed as "** Align", while
  // "property Align: TAlign;" gets a topic. CloseBody knows these entries by the "** " prefix.
  if (std::string_view(CurrentScope) == "published" && SameNoCase(first_word, "property") &&
      T.find(':') == std::string_view::npos) {
    // Only makes an inherited property published: a list entry, no topic.
    RegisterMember("property", "** " + std::string(TrimmedView(BetweenNoCase(T, "property", ';'))),
                   false, false);
    return;
  }
  // The comment reaches the fill through this field, and is cleared afterwards so that the next
  // topic does not inherit it.
  CurrentComment = Comment;
  AppendMemberTopic(Out, T);
  CurrentComment.clear();
}

std::string THelp_Parser::MakeClassTopic(const std::string& Line) {
  DocumentText out;
  AppendClassTopic(out, Line);
  return out.Join();
}

// Takes only the ancestor text from Line: "TFoo = class(TBar, IBaz)" gives "TBar, IBaz". The
// class's own name is not read here, so CurrentClass must be set before the call. A blank line
// adds nothing.
void THelp_Parser::AppendClassTopic(DocumentText& Out, std::string_view Line) {
  std::string S = platform::Trim(Line);
  if (S.empty()) return;
  S = components::TextAfter(S, "class");
  S = components::TextAfter(S, "(");
  S = components::TextBefore(S, ")");
  AppendClassTopicWith(Out, platform::Trim(S));
}

void THelp_Parser::AppendClassTopicWith(DocumentText& Out, std::string Ancestor) {
  AncestorClass = escape_(Ancestor);
  if (AncestorClass.empty()) AncestorClass = "TObject";
  AddUnitClass(CurrentClass);
  // Taken before the fill, so that begin and the later Out.size() enclose exactly this topic for
  // Report.
  const size_t begin = Out.size();
  FillDescribed(
      Out, FillKind::ClassTopic, ClassesTemplate,
      {{"Txyz", CurrentClass}, {"%Unit", EscapedUnitName()}, {"TComponent", AncestorClass}});
  Report(HelpOutlinePart::Kind::Class, CurrentClass, {}, AncestorClass, begin, Out.size());
}

// Starts the topic of a class, interface or record and makes it the current body. Each true result
// needs one CloseBody, which pops the state pushed here. False means the template for this kind is
// off; nothing has changed then, and CloseBody must not be called. A class opens even with an
// empty template.
bool THelp_Parser::OpenBody(DocumentText& Out, const std::string& Path, const std::string& Kind,
                            const std::string& Ancestor, const std::string& Header,
                            const std::string& Comment) {
  const bool is_class = Kind == "class";
  const bool is_interface = Kind == "interface" || Kind == "dispinterface";
  const std::string& topic = is_class       ? ClassesTemplate
                             : is_interface ? InterfacesTemplate
                                            : RecordsTemplate;
  if (topic.empty() && !is_class) return false;
  // A body may be nested in another, and both use the same fields, so the outer body's values are
  // put aside here until CloseBody.
  BodyState& outer = bodies_.emplace_back();
  outer.current_class = std::move(CurrentClass);
  outer.ancestor = std::move(AncestorClass);
  outer.kind = std::move(current_kind_);
  outer.properties = std::move(PropertyList);
  outer.methods = std::move(MethodList);
  outer.events = std::move(EventList);
  outer.outline_class = outline_class_;
  // The lists were just moved from, so new ones are assigned to keep the outer body's members out
  // of this one.
  PropertyList = platform::StringList(true);
  MethodList = platform::StringList(true);
  EventList = platform::StringList(true);
  CurrentClass = escape_(Path);
  current_kind_ = Kind;
  CurrentComment = Comment;
  if (is_class) {
    AppendClassTopicWith(Out, Ancestor);
  } else {
    CurrentScope = "public";
    // Unlike a class, which falls back to TObject, a record or interface without an ancestor keeps
    // an empty one.
    AncestorClass = escape_(Ancestor);
    AddUnitClass(CurrentClass);
    const size_t begin = Out.size();
    FillDescribed(Out, is_interface ? FillKind::InterfaceTopic : FillKind::RecordTopic, topic,
                  {{"Txyz", CurrentClass},
                   {"%Unit", EscapedUnitName()},
                   {"%Kind", Kind},
                   {"%Declaration", Header},
                   {"TComponent", AncestorClass}});
    Report(HelpOutlinePart::Kind::Class, CurrentClass, Kind, AncestorClass, begin, Out.size());
  }
  CurrentComment.clear();
  return true;
}

// Records the facts and writes the lists while the fields still describe the closing body, and
// only then restores the outer one. It needs a matching OpenBody, as bodies_ must not be empty.
void THelp_Parser::CloseBody(DocumentText& Out) {
  // The lower-cased key makes lookups ignore letter case. A later body with the same name replaces
  // these facts.
  ClassFacts& facts = classes_[platform::LowerCase(CurrentClass)];
  facts.ancestor = AncestorClass;
  facts.properties.clear();
  for (size_t i = 0; i < PropertyList.Count(); ++i) {
    // Leaves out properties that were only republished, such as "** Align", so the facts hold
    // those declared with a topic of their own.
    if (!PropertyList[i].starts_with("** ")) facts.properties.push_back(PropertyList[i]);
  }
  AppendClassLists(Out);
  BodyState& outer = bodies_.back();
  CurrentClass = std::move(outer.current_class);
  AncestorClass = std::move(outer.ancestor);
  current_kind_ = std::move(outer.kind);
  PropertyList = std::move(outer.properties);
  MethodList = std::move(outer.methods);
  EventList = std::move(outer.events);
  outline_class_ = outer.outline_class;
  // Must come last, because outer refers to the element removed here.
  bodies_.pop_back();
}

// Without a type template the type gets neither a topic nor an entry in UnitTypeList.
void THelp_Parser::DeclareType(DocumentText& Out, const std::string& Path,
                               std::string_view Declaration, std::string_view Values,
                               const std::string& Comment) {
  if (TypeTopicTemplate.empty()) return;
  std::string name = escape_(Path);
  std::string values;
  if (!Values.empty()) {
    values = "{\\b Values}\\par\r\n";
    // Every value in Values, the last included, must end in '\n'. "a\nb\n" is cut at 0 and 2 and
    // stops at 4. Without the final '\n', end would be npos, end + 1 would wrap to 0 and the loop
    // would start over.
    for (size_t at = 0; at < Values.size();) {
      const size_t end = Values.find('\n', at);
      // Only the value's text is escaped; the RTF marks around it are added as they are.
      escape_.AppendTo(values, Values.substr(at, end - at));
      values += "\\par\r\n";
      at = end + 1;
    }
    values += "\\par\r\n";
  }
  CurrentComment = Comment;
  const size_t begin = Out.size();
  FillDescribed(Out, FillKind::TypeTopic, TypeTopicTemplate,
                {{"%Declaration", Declaration},
                 {"%Values", values},
                 {"xx", name},
                 {"%Unit", EscapedUnitName()}});
  CurrentComment.clear();
  Report(HelpOutlinePart::Kind::Type, name, "type", {}, begin, Out.size());
  // The name is moved away only now, since the fill and Report still read it.
  UnitTypeList.Put(std::move(name), nullptr);
}

// Works like DeclareType without the values: an empty template turns off both the topic and the
// list entry.
void THelp_Parser::DeclareConstant(DocumentText& Out, std::string_view Path,
                                   std::string_view Declaration, const std::string& Comment) {
  if (ConstTopicTemplate.empty()) return;
  std::string name = escape_(Path);
  CurrentComment = Comment;
  const size_t begin = Out.size();
  FillDescribed(Out, FillKind::ConstTopic, ConstTopicTemplate,
                {{"%Declaration", Declaration}, {"xx", name}, {"%Unit", EscapedUnitName()}});
  CurrentComment.clear();
  Report(HelpOutlinePart::Kind::Constant, name, "constant", {}, begin, Out.size());
  UnitConstantList.Put(std::move(name), nullptr);  // the list's order is made when it is filled
}

}  // namespace scrivet::generator
