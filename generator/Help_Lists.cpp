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
  std::string out = MakeMemberListBlock("Properties", PropertyList);
  out += MakeMemberListBlock("Methods", MethodList);
  out += MakeMemberListBlock("Events", EventList);
  out += MakeMemberListBlock("Actions", ActionItemList);
  return out;
}

std::string THelp_Parser::MakeMemberListBlock(const std::string& Title,
                                              platform::StringList& List) {
  std::string out = FillTemplate(PmeHeaderTemplate, {{"%Type", Title}, {"%Class", CurrentClass}});
  const std::string item = PmeItemTemplate + "\r\n";
  for (size_t i = 0; i < List.Count(); ++i) {
    const auto* record = dynamic_cast<const T_pme_Parameter*>(List.Objects(i));
    AppendFilled(out, item,
                 {{"%Scope_Image", ScopeImage(record)},
                  {"%RO_Image", FlagImage(record)},
                  {"%Value", List[i]},
                  {"%Class", CurrentClass}});
  }
  out += "\r\n{\\par \\par }\r\n{\\b Derived from ";
  out += AncestorClass;
  out += "}\r\n";
  out += kListEnd;
  List.Clear();
  return out;
}

std::string THelp_Parser::MakeUnitLists() {
  std::string out = MakeUnitListBlock(UnitClassesHeaderTemplate, UnitClassList);
  out += MakeUnitListBlock(UnitRoutinesHeaderTemplate, UnitRoutineList);
  return out;
}

std::string THelp_Parser::MakeUnitListBlock(const std::string& HeaderTemplate,
                                            platform::StringList& List) {
  std::string out = FillTemplate(HeaderTemplate, {{"%Class", RtfEscape(UnitName)}});
  const std::string item = PmeItemTemplate + "\r\n";
  for (size_t i = 0; i < List.Count(); ++i) {
    AppendFilled(out, item,
                 {{"%Scope_Image", kNoImage},
                  {"%RO_Image", kNoImage},
                  {"%Value", List[i]},
                  {"%Class_", ""}});
  }
  out += kListEnd;
  List.Clear();
  return out;
}

}  // namespace scrivet::generator
