// The member lists of a class and the unit's class and routine lists.

#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Fill.h"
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
  // Taken before the header is filled, so that the part reported at the end spans the header, the
  // items, the ancestor line and the closing group.
  const size_t begin = Out.size();
  Fill(Out, FillKind::ListHeader, PmeHeaderTemplate, {{"%Type", Title}, {"%Class", CurrentClass}});
  for (size_t i = 0; i < List.Count(); ++i) {
    const auto* record = dynamic_cast<const T_pme_Parameter*>(List.Objects(i));
    const size_t item = Out.size();
    Fill(Out, FillKind::ClassItem, PmeItemTemplate,
         {{"%Scope_Image", ScopeImage(record)},
          {"%RO_Image", FlagImage(record)},
          {"%Value", List[i]},
          {"%Class", CurrentClass}});
    Out += platform::kCrLf;
    // Reported after the line break is added, so the item's range includes it. The block itself is
    // reported after the loop, so its part follows those of its items in the outline.
    Report(HelpOutlinePart::Kind::ListEntry, List[i], Title, {}, item, Out.size());
  }
  Out += "\r\n{\\par \\par }\r\n{\\b Derived from ";
  Out += AncestorClass;
  Out += "}\r\n";
  Out += kListEnd;
  Report(HelpOutlinePart::Kind::MemberList, std::string(Title), Title, {}, begin, Out.size());
  // The next class files its members in these same lists, so entries left here would be listed
  // again under it.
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
}

std::string THelp_Parser::MakeUnitListBlock(const std::string& HeaderTemplate,
                                            platform::StringList& List) {
  DocumentText out;
  AppendUnitListBlock(out, HeaderTemplate, List);
  return out.Join();
}

void THelp_Parser::AppendUnitListBlock(DocumentText& Out, const std::string& HeaderTemplate,
                                       platform::StringList& List) {
  // A scan fills the two headers under their own names; a call from elsewhere looks its plan up.
  const FillKind use = &HeaderTemplate == &UnitClassesHeaderTemplate ? FillKind::UnitClassesHeader
                       : &HeaderTemplate == &UnitRoutinesHeaderTemplate
                           ? FillKind::UnitRoutinesHeader
                           : FillKind::Count;
  const size_t begin = Out.size();
  // The list is told by its address, not its contents: one other than UnitClassList is reported as
  // "Routines".
  const std::string title = &List == &UnitClassList ? "Classes" : "Routines";
  Fill(Out, use, HeaderTemplate, {{"%Class", EscapedUnitName()}});
  for (size_t i = 0; i < List.Count(); ++i) {
    const size_t item = Out.size();
    // The class lists use this template too, but with "%Class" where this fill has "%Class_". A
    // scan keeps one plan per use, so the two need separate kinds. Both images stay blank, even
    // for a routine recorded as abstract.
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
