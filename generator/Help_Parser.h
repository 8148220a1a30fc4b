#pragma once
// The help generator: turns the lines of one Object Pascal unit into one RTF document of help
// topic source. The scan walks the interface section line by line; each class header gives a
// class topic, each documented declaration a member topic, each class end the member lists of
// the class and the "implementation" line the unit's lists. The look of every part comes from
// RTF templates named in the settings ([templates]); the options and type links come from the
// settings too.
//
// Text taken from the unit is RTF-escaped before it goes into the document ("\", "{", "}"), so
// templates with balanced groups always give a document with balanced groups.

#include <optional>
#include <string>
#include <string_view>

#include "components/qvINI_File.h"
#include "generator/Help_Outline.h"
#include "platform/Component.h"
#include "platform/StringList.h"

namespace scrivet::generator {

// What the member lists show beside a name; attached to each entry of the member lists.
class T_pme_Parameter : public platform::Object {
 public:
  std::string Scope;  // CurrentScope when the member was registered
  bool ReadOnly = false;
  bool Abstract = false;
};

// The visibility section the scan is in: "start", "private", "protected", "public", "published"
// or "end". One per thread, shared by the generators of that thread, so generations on
// different threads never see each other's sections.
extern thread_local std::string CurrentScope;

class THelp_Parser : public platform::Component {
 public:
  explicit THelp_Parser(platform::Component* Owner);
  ~THelp_Parser() override;

  std::string UnitName;       // as written in the unit; escaped where it goes into the document
  std::string CurrentClass;   // escaped; empty at unit level
  std::string AncestorClass;  // escaped; "TObject" when the header names none
  components::TqvINI_File* ini_Parmeters = nullptr;  // not owned
  // When set, GenerateHelp reports there which bytes of the document are which topic. Not
  // owned; the document is the same with or without it.
  THelpOutline* Outline = nullptr;

  platform::StringList PropertyList{true};
  platform::StringList MethodList{true};
  platform::StringList EventList{true};
  platform::StringList ActionItemList{true};
  platform::StringList UnitClassList{true};
  platform::StringList UnitRoutineList{true};

  std::string ClassMethodTemplate;
  std::string UnitMethodTemplate;
  std::string HeaderTemplate;
  std::string PmeHeaderTemplate;
  std::string PmeItemTemplate;
  std::string UnitClassesHeaderTemplate;
  std::string UnitRoutinesHeaderTemplate;
  std::string ClassesTemplate;
  std::string TypeTemplate;
  std::string ClassExampleTemplate;
  std::string UnitExampleTemplate;

  // The whole document for the unit whose lines are given. Throws NoSettingsError when
  // ini_Parmeters is unassigned, TemplateNotFoundError when a template cannot be read and
  // DeclarationNotClosedError when a declaration is still open at the end of the lines
  // (generator/GeneratorErrors.h).
  std::string Generate(const platform::StringList& Lines);
  // Generate for the window: the first two failures are shown in their boxes ("Help_Parser
  // Error", "File Not Found") and give an empty text; DeclarationNotClosedError reaches the
  // caller.
  std::string GenerateHelp(const platform::StringList& Lines);

  // The folder that a relative template Directory is taken from. Default: the program's folder.
  void SetBaseFolder(std::string Folder);
  std::string BaseFolder() const;
  // The folder that the last LoadTemplates resolved, ending in its separator.
  const std::string& TemplateFolder() const { return template_folder_; }

  // Reads every template named in [templates]; throws TemplateNotFoundError for the first one
  // that cannot be read (those before it hold their new text, the others their old one).
  void ReadTemplates();
  // ReadTemplates; false after the "File Not Found" box.
  bool LoadTemplates();
  // Files Name, with a new record, in the list that CurrentClass and Kind select.
  void RegisterMember(const std::string& Kind, const std::string& Name, bool ReadOnly,
                      bool Abstract);
  void AddUnitClass(const std::string& Name);

  // The body of the document (see GenerateHelp).
  std::string ScanUnit(const platform::StringList& Lines);
  // The class topic for a class header line; CurrentClass already holds the class's name.
  std::string MakeClassTopic(const std::string& Line);

  // The topic of one declaration as the scanner assembled it; registers the member.
  std::string MakeMemberTopic(const std::string& Declaration);
  // The text with each type name that has an entry in [types] turned into a filled type link.
  std::string LinkTypes(const std::string& Text);
  std::string MakeExampleTopic(const std::string& Template, const std::string& Name,
                               const std::string& Keyword, const std::string& Kind);

  // The Properties, Methods, Events and Actions blocks of CurrentClass; empties their lists.
  std::string MakeClassLists();
  std::string MakeMemberListBlock(const std::string& Title, platform::StringList& List);
  // The unit's class list and routine list; empties them.
  std::string MakeUnitLists();
  std::string MakeUnitListBlock(const std::string& HeaderTemplate, platform::StringList& List);

 private:
  // The settings; throws NoSettingsError when ini_Parmeters is unassigned.
  components::TqvINI_File& Settings() const;

  // Records a piece of text that starts outline_at_ + Begin bytes into the body.
  void Report(THelpOutlinePart::Kind Kind, const std::string& Name, const std::string& KindText,
              const std::string& Ancestor, size_t Begin, size_t End);

  std::optional<std::string> base_folder_;
  size_t outline_at_ = 0;     // where in the body the text being built will stand
  size_t outline_class_ = 0;  // the Class part of CurrentClass
  std::string template_folder_;
};

// The key looked up in [types] for one type segment of a declaration.
std::string CleanTypeName(std::string_view Segment);

// The template folder for the [templates] Directory value, relative to BaseFolder (which ends
// in its separator), ending in a separator.
std::string ResolveTemplateFolder(std::string_view Directory, const std::string& BaseFolder);

}  // namespace scrivet::generator
