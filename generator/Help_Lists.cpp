// The member lists of a class and the unit's class and routine lists.

#include "generator/Help_Parser.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Fill.h"

namespace scrivet::generator {

namespace {

constexpr const char* kNoImage = "  ";
constexpr std::string_view kListEnd = "{\r\n\\par\r\n\\par}\r\n";

std::string_view ScopeImage(const T_pme_Parameter* record) {
  if (record == nullptr) return kNoImage;
  if (record->Scope == "published") return "{\\{bmc Published.bmp\\}}";
  if (record->Scope == "protected") return "{\\{bmc Protected.bmp\\}}";
  return kNoImage;
}

std::string_view FlagImage(const T_pme_Parameter* record) {
  if (record == nullptr) return kNoImage;
  if (record->ReadOnly) return "{\\{bmc ReadOnly.bmp\\}}";
  if (record->Abstract) return "{\\{bmc Abstract.bmp\\}}";
  return kNoImage;
}

}  // namespace

std::string THelp_Parser::MakeClassLists() {
  const size_t at = outline_at_;
  std::string out = MakeMemberListBlock("Properties", PropertyList);
  outline_at_ = at + out.size();
  out += MakeMemberListBlock("Methods", MethodList);
  outline_at_ = at + out.size();
  out += MakeMemberListBlock("Events", EventList);
  outline_at_ = at + out.size();
  out += MakeMemberListBlock("Actions", ActionItemList);
  outline_at_ = at;
  return out;
}

std::string THelp_Parser::MakeMemberListBlock(const std::string& Title,
                                              platform::StringList& List) {
  std::string out = FillTemplate(PmeHeaderTemplate, {{"%Type", Title}, {"%Class", CurrentClass}});
  const std::string item = PmeItemTemplate + "\r\n";
  for (size_t i = 0; i < List.Count(); ++i) {
    const auto* record = dynamic_cast<const T_pme_Parameter*>(List.Objects(i));
    const size_t begin = out.size();
    AppendFilled(out, item,
                 {{"%Scope_Image", ScopeImage(record)},
                  {"%RO_Image", FlagImage(record)},
                  {"%Value", List[i]},
                  {"%Class", CurrentClass}});
    Report(THelpOutlinePart::Kind::ListEntry, List[i], Title, {}, begin, out.size());
  }
  out += "\r\n{\\par \\par }\r\n{\\b Derived from ";
  out += AncestorClass;
  out += "}\r\n";
  out += kListEnd;
  Report(THelpOutlinePart::Kind::MemberList, Title, Title, {}, 0, out.size());
  List.Clear();
  return out;
}

std::string THelp_Parser::MakeUnitLists() {
  const size_t at = outline_at_;
  std::string out = MakeUnitListBlock(UnitClassesHeaderTemplate, UnitClassList);
  outline_at_ = at + out.size();
  out += MakeUnitListBlock(UnitRoutinesHeaderTemplate, UnitRoutineList);
  outline_at_ = at;
  return out;
}

std::string THelp_Parser::MakeUnitListBlock(const std::string& HeaderTemplate,
                                            platform::StringList& List) {
  std::string out = FillTemplate(HeaderTemplate, {{"%Class", RtfEscape(UnitName)}});
  const std::string item = PmeItemTemplate + "\r\n";
  const std::string title = &List == &UnitClassList ? "Classes" : "Routines";
  for (size_t i = 0; i < List.Count(); ++i) {
    const size_t begin = out.size();
    AppendFilled(out, item,
                 {{"%Scope_Image", kNoImage},
                  {"%RO_Image", kNoImage},
                  {"%Value", List[i]},
                  {"%Class_", ""}});
    Report(THelpOutlinePart::Kind::ListEntry, List[i], title, {}, begin, out.size());
  }
  out += kListEnd;
  Report(THelpOutlinePart::Kind::UnitList, title, title, {}, 0, out.size());
  List.Clear();
  return out;
}

}  // namespace scrivet::generator
