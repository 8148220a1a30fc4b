// The member lists of a class and the unit's class and routine lists.

#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Fill.h"
#include "generator/Text_Views.h"
#include "generator/Topic_Ids.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

constexpr const char* kNoImage = "  ";
constexpr std::string_view kListEnd = "{\r\n\\par\r\n\\par}\r\n";

// Only "published" and "protected" have a bitmap; another scope, such as "public" or "private",
// gives the blanks, as does an entry without a record.
std::string_view ScopeImage(const T_pme_Parameter* record) {
  if (record == nullptr) return kNoImage;
  if (std::string_view(record->Scope) == "published") return "{\\{bmc Published.bmp\\}}";
  if (std::string_view(record->Scope) == "protected") return "{\\{bmc Protected.bmp\\}}";
  return kNoImage;
}

// One bitmap at most: ReadOnly is tested first and hides Abstract when a record has both.
// AppendMemberTopic sets ReadOnly for properties only and Abstract for other declarations only, so
// its records never have both.
std::string_view FlagImage(const T_pme_Parameter* record) {
  if (record == nullptr) return kNoImage;
  if (record->ReadOnly) return "{\\{bmc ReadOnly.bmp\\}}";
  if (record->Abstract) return "{\\{bmc Abstract.bmp\\}}";
  return kNoImage;
}

}  // namespace

std::string THelp_Parser::MakeClassLists() {
  DocumentText out;
  AppendClassLists(out);
  return out.Join();
}

// The order of the calls is the order of the blocks. Each call empties its list, so a second call
// straight after gives four blocks without items.
void THelp_Parser::AppendClassLists(DocumentText& Out) {
  AppendMemberListBlock(Out, "Properties", PropertyList);
  AppendMemberListBlock(Out, "Methods", MethodList);
  AppendMemberListBlock(Out, "Events", EventList);
  AppendMemberListBlock(Out, "Actions", ActionItemList);
}

std::string THelp_Parser::MakeMemberListBlock(const std::string& Title,
                                              platform::StringList& List) {
  DocumentText out;
  AppendMemberListBlock(out, Title, List);
  return out.Join();
}

// The item template is PmeItemTemplate followed by CR LF; no placeholder holds a line break,
// so the line break is appended after the fill instead of to a copy of the template.
void THelp_Parser::AppendMemberListBlock(DocumentText& Out, std::string_view Title,
                                         platform::StringList& List) {
  const size_t begin = Out.size();
  Fill(Out, FillKind::ListHeader, PmeHeaderTemplate, {{"%Type", Title}, {"%Class", CurrentClass}});
  for (size_t i = 0; i < List.Count(); ++i) {
    const auto* record = dynamic_cast<const T_pme_Parameter*>(List.Objects(i));
    const size_t item = Out.size();
    const std::initializer_list<Replacement> replacements = {{"%Scope_Image", ScopeImage(record)},
                                                             {"%RO_Image", FlagImage(record)},
                                                             {"%Value", List[i]},
                                                             {"%Class", CurrentClass}};
    if (List[i].starts_with("** ")) {
      AppendRedeclaredItem(Out, List[i], replacements);
    } else {
      Fill(Out, FillKind::ClassItem, PmeItemTemplate, replacements);
    }
    Out += platform::kCrLf;
    Report(HelpOutlinePart::Kind::ListEntry, List[i], Title, {}, item, Out.size());
  }
  Out += "\r\n{\\par \\par }\r\n";
  // A record or an interface without an ancestor has no "Derived from" line.
  if (!AncestorClass.empty()) {
    Out += "{\\b Derived from ";
    Out += AncestorClass;
    Out += "}\r\n";
  }
  Out += kListEnd;
  Report(HelpOutlinePart::Kind::MemberList, std::string(Title), Title, {}, begin, Out.size());
  List.Clear();
}

std::string THelp_Parser::MakeUnitLists() {
  DocumentText out;
  AppendUnitLists(out);
  return out.Join();
}

void THelp_Parser::AppendUnitLists(DocumentText& Out) {
  AppendUnitListBlock(Out, UnitClassesHeaderTemplate, UnitClassList);
  AppendUnitListBlock(Out, UnitRoutinesHeaderTemplate, UnitRoutineList);
  // The lists of the newer kinds come only where the unit declares such names.
  types_listed_ = !UnitTypeList.Empty() && !UnitTypesHeaderTemplate.empty();
  constants_listed_ = !UnitConstantList.Empty() && !UnitConstantsHeaderTemplate.empty();
  if (types_listed_) AppendUnitListBlock(Out, UnitTypesHeaderTemplate, UnitTypeList);
  if (constants_listed_) AppendUnitListBlock(Out, UnitConstantsHeaderTemplate, UnitConstantList);
}

void THelp_Parser::AppendRedeclaredItem(DocumentText& Out, std::string_view Entry,
                                        std::initializer_list<Replacement> Replacements) {
  // The property is the first word after "** " ("** Color default clRed" redeclares Color).
  std::string_view name = Entry.substr(3);
  name = name.substr(0, name.find(' '));
  const std::string key = platform::LowerCase(name);
  std::string target;
  std::string ancestor = AncestorClass;
  // Up the chain of ancestors that the document holds; a chain that loops ends.
  for (size_t steps = 0; target.empty() && steps < classes_.size(); ++steps) {
    std::string ancestor_key = platform::LowerCase(ancestor.substr(0, ancestor.find(',')));
    while (!ancestor_key.empty() && ancestor_key.back() == ' ') ancestor_key.pop_back();
    const auto facts = classes_.find(ancestor_key);
    if (facts == classes_.end()) break;
    for (const std::string& property : facts->second.properties) {
      if (SameNoCase(property, key)) {
        target = ancestor.substr(0, ancestor.find(','));
        while (!target.empty() && target.back() == ' ') target.pop_back();
        target += '_';
        target += property;
        break;
      }
    }
    ancestor = facts->second.ancestor;
  }
  scratch_.clear();
  PlanOf(PmeItemTemplate, std::span(Replacements.begin(), Replacements.size()))
      ->AppendTo(scratch_, std::span(Replacements.begin(), Replacements.size()));
  // Without such an ancestor the entry jumps to the class that redeclares the property: a
  // project's linker, which knows the other units, takes the jump on from there.
  TopicIds::Retarget(scratch_, ValidContext(target.empty() ? CurrentClass : target));
  Out += scratch_;
}

std::string THelp_Parser::MakeUnitListBlock(const std::string& ListHeaderTemplate,
                                            platform::StringList& List) {
  DocumentText out;
  AppendUnitListBlock(out, ListHeaderTemplate, List);
  return out.Join();
}

void THelp_Parser::AppendUnitListBlock(DocumentText& Out, const std::string& ListHeaderTemplate,
                                       platform::StringList& List) {
  // A scan fills the two headers under their own names; a call from elsewhere looks its plan up.
  const FillKind use =
      &ListHeaderTemplate == &UnitClassesHeaderTemplate     ? FillKind::UnitClassesHeader
      : &ListHeaderTemplate == &UnitRoutinesHeaderTemplate  ? FillKind::UnitRoutinesHeader
      : &ListHeaderTemplate == &UnitTypesHeaderTemplate     ? FillKind::UnitTypesHeader
      : &ListHeaderTemplate == &UnitConstantsHeaderTemplate ? FillKind::UnitConstantsHeader
                                                            : FillKind::Count;
  const size_t begin = Out.size();
  const std::string title = &List == &UnitClassList     ? "Classes"
                            : &List == &UnitRoutineList ? "Routines"
                            : &List == &UnitTypeList    ? "Types"
                                                        : "Constants";
  Fill(Out, use, ListHeaderTemplate, {{"%Class", EscapedUnitName()}});
  for (size_t i = 0; i < List.Count(); ++i) {
    const size_t item = Out.size();
    Fill(Out, FillKind::UnitItem, PmeItemTemplate,
         {{"%Scope_Image", kNoImage},
          {"%RO_Image", kNoImage},
          {"%Value", List[i]},
          {"%Class_", ""}});
    Out += platform::kCrLf;
    Report(HelpOutlinePart::Kind::ListEntry, List[i], title, {}, item, Out.size());
  }
  Out += kListEnd;
  Report(HelpOutlinePart::Kind::UnitList, title, title, {}, begin, Out.size());
  List.Clear();
}

}  // namespace scrivet::generator
