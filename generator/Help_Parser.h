#pragma once
// The help generator: turns the lines of one Object Pascal unit into one RTF document of help
// topic source. The scan walks the interface section line by line; each class header gives a
// class topic, each documented declaration a member topic, each class end the member lists of
// the class and the "implementation" line the unit's lists. The look of every part comes from
// RTF templates named in the settings ([templates]); the options and type links come from the
// settings too.
//
// Text taken from the unit is RTF-escaped before it goes into the document ("\", "{", "}"), so
// templates with balanced groups always give a document with balanced groups; the text of a
// UTF-8 unit is put into the code page that the Header template declares (RtfEscaper).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/qvINI_File.h"
#include "generator/Description_Template.h"
#include "generator/Doc_Comments.h"
#include "generator/Help_Outline.h"
#include "generator/Rtf_Escape.h"
#include "generator/Template_Cache.h"
#include "generator/Template_Fill.h"
#include "generator/Topic_Ids.h"
#include "platform/Component.h"
#include "platform/StringList.h"
#include "platform/Text.h"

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

class SourceLines;
class UnitReader;

// The own footnotes and jump targets of a template that a scan fills, planned as the template:
// a fill whose ids would not be valid and new is rewritten (TopicIds).
struct FillIds {
  std::vector<std::shared_ptr<const TemplatePlan>> footnotes;
  // A jump target is valid when the template's own text of it is and every value put in it
  // is: the values are what is looked at.
  bool targets_own_text_valid = true;
  std::vector<int> target_slots;
};

// The description mark of a template that a scan fills, found once a scan. (Outside the
// parser: a nested struct with member initializers is not default-constructible for every
// compiler while the class around it is incomplete.)
struct DescribedFill {
  bool made = false;
  DescriptionForms forms;
  std::shared_ptr<const TemplatePlan> fallback;  // of forms.fallback
};

class THelp_Parser : public platform::Component {
 public:
  explicit THelp_Parser(platform::Component* Owner);
  ~THelp_Parser() override;

  std::string UnitName;       // as written in the unit; escaped where it goes into the document
  std::string CurrentClass;   // escaped; empty at unit level
  std::string AncestorClass;  // escaped; "TObject" when the header names none
  components::TqvINI_File* ini_Parmeters = nullptr;  // not owned
  // When set, the document is linked into a help project afterwards: a cross reference of a
  // description that names no topic of this document still becomes a jump (to the context
  // string the name has in the shipped templates), which the project's linker sends to a topic
  // of another document or makes plain text.
  bool LinkedInProject = false;
  // When set, a generation reports there which bytes of the document are which topic. Not
  // owned; the document is the same with or without it.
  HelpOutline* Outline = nullptr;
  // A project run: every type name of a declaration and of a class's ancestors that [types]
  // has no entry for is reported in the outline with the template to link it with (the type
  // template, or {\uldb %1}{\v %2} when the settings give none or one into another help file),
  // for the project to link the types it documents; the entries of [types] are linked with the
  // type template as ever, {\uldb %1}{\v %2} when the settings give none. Off, the document is
  // as the settings make it.
  bool LinkProjectTypes = false;

  platform::StringList PropertyList{true};
  platform::StringList MethodList{true};
  platform::StringList EventList{true};
  platform::StringList ActionItemList{true};
  platform::StringList UnitClassList{true};
  platform::StringList UnitRoutineList{true};
  platform::StringList UnitTypeList{true};
  platform::StringList UnitConstantList{true};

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
  // The templates of the kinds that older settings files do not name; empty when the settings
  // name none, and then the kind gets no topics (its body is passed over).
  std::string RecordsTemplate;     // records, objects and helpers
  std::string InterfacesTemplate;  // interfaces and dispinterfaces
  std::string TypeTopicTemplate;   // types without a body: enumerations, sets, aliases, ...
  std::string ConstTopicTemplate;  // constants and resource strings
  std::string UnitTypesHeaderTemplate;
  std::string UnitConstantsHeaderTemplate;
  // The comments that document the declaration whose topic is being made, as in the source
  // (delimiters kept, one comment a line); empty when it has none.
  std::string CurrentComment;

  // The whole document for the unit whose lines are given. Throws NoSettingsError when
  // ini_Parmeters is unassigned, TemplateNotFoundError when a template cannot be read,
  // TemplateTooLargeError for a template file over 16 MB, DeclarationNotClosedError when a
  // declaration is still open at the end of the lines and DocumentTooLargeError for a document
  // that would pass 1 GiB (generator/GeneratorErrors.h).
  std::string Generate(const platform::StringList& Lines);
  // The same for the whole text of a unit file (which ends at its first NUL; a byte order mark
  // at its start marks it as UTF-8).
  std::string GenerateFromSource(std::string_view Source);
  // Generate for the window: the failures of the settings and the templates are shown in their
  // boxes ("Help_Parser Error", "File Not Found", "Template Too Large") and give an empty text;
  // the others reach the caller.
  std::string GenerateHelp(const platform::StringList& Lines);
  std::string GenerateHelpFromSource(std::string_view Source);
  // GenerateFromSource in two pieces, the Header template filled and the rest, so that a
  // caller can write the document without joining it.
  void GenerateFromSource(std::string_view Source, std::string& Header, DocumentText& Body);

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
  std::string ScanUnit(SourceLines& Lines);
  void ScanUnit(SourceLines& Lines, DocumentText& Body);
  // The class topic for a class header line; CurrentClass already holds the class's name.
  std::string MakeClassTopic(const std::string& Line);
  void AppendClassTopic(DocumentText& Out, std::string_view Line);
  // The class topic of CurrentClass with Ancestor.
  void AppendClassTopicWith(DocumentText& Out, std::string Ancestor);

  // The topic of one declaration as the scanner assembled it; registers the member.
  std::string MakeMemberTopic(const std::string& Declaration);
  void AppendMemberTopic(DocumentText& Out, std::string_view Declaration);
  // The text with each type name that has an entry in [types] turned into a filled type link.
  std::string LinkTypes(std::string_view Text);
  std::string MakeExampleTopic(const std::string& Template, const std::string& Name,
                               const std::string& Keyword, const std::string& Kind);
  void AppendExampleTopic(DocumentText& Out, const std::string& Template, std::string_view Name,
                          std::string_view Keyword, std::string_view Kind);

  // The Properties, Methods, Events and Actions blocks of CurrentClass; empties their lists.
  std::string MakeClassLists();
  void AppendClassLists(DocumentText& Out);
  std::string MakeMemberListBlock(const std::string& Title, platform::StringList& List);
  void AppendMemberListBlock(DocumentText& Out, std::string_view Title, platform::StringList& List);
  // The unit's class list and routine list; empties them.
  std::string MakeUnitLists();
  void AppendUnitLists(DocumentText& Out);
  std::string MakeUnitListBlock(const std::string& ListHeaderTemplate, platform::StringList& List);
  void AppendUnitListBlock(DocumentText& Out, const std::string& ListHeaderTemplate,
                           platform::StringList& List);

 private:
  friend class UnitReader;
  // What the unit reader hands on. A declaration of a routine, method or property, as the
  // topics show it: the topic (or, for a published property without a type, the "** Name"
  // entry), unless it is the unit's registration routine.
  void DeclareRoutineOrMember(DocumentText& Out, std::string_view Declaration,
                              const std::string& Comment);
  void DeclareType(DocumentText& Out, const std::string& Path, std::string_view Declaration,
                   std::string_view Values, const std::string& Comment);
  void DeclareConstant(DocumentText& Out, std::string_view Path, std::string_view Declaration,
                       const std::string& Comment);
  // Opens the body of a class, record, object, interface or helper: its topic, and lists of
  // its own (those of an enclosing body are kept). False, and nothing changed, when the
  // settings name no template for the kind.
  bool OpenBody(DocumentText& Out, const std::string& Path, const std::string& Kind,
                const std::string& Ancestor, const std::string& Header, const std::string& Comment);
  // The member lists of the body opened last; the enclosing body's state comes back.
  void CloseBody(DocumentText& Out);
  bool InBody() const { return !bodies_.empty(); }
  // The state of a body that encloses the one being read.
  struct BodyState {
    std::string current_class, ancestor, kind;
    platform::StringList properties{true}, methods{true}, events{true};
    size_t outline_class = 0;
  };
  std::vector<BodyState> bodies_;
  std::string current_kind_;  // the kind of the body being read: "class", "record", ...
  // What is known of each class of the document when its lists are made: its ancestor and its
  // properties that have topics (letter case ignored), so that a "** Name" entry can jump to
  // the property it redeclares.
  struct ClassFacts {
    std::string ancestor;
    std::vector<std::string> properties;  // as listed
  };
  std::unordered_map<std::string, ClassFacts> classes_;
  // The list entry of a "** Name" property: a jump to the property topic of the nearest
  // ancestor in the document that has one, else to the class's own topic.
  void AppendRedeclaredItem(DocumentText& Out, std::string_view Entry,
                            std::initializer_list<Replacement> Replacements);
  TopicIds ids_;
  std::string id_text_;
  std::vector<std::string> defined_now_;
  // Whether the unit lists of types and of constants were made, and the Header's
  // "%More_Lists" with the links to them.
  bool types_listed_ = false;
  bool constants_listed_ = false;
  std::string MoreListsLine();
  std::string scratch_;
  // The settings; throws NoSettingsError when ini_Parmeters is unassigned.
  components::TqvINI_File& Settings() const;
  std::string GenerateLines(SourceLines& Lines);
  void GenerateLines(SourceLines& Lines, std::string& Header, DocumentText& Body);
  // Runs Generate for GenerateHelp and GenerateHelpFromSource.
  template <typename Run>
  std::string ShowingBoxes(Run run);

  // The template fills of a scan; within one scan each always fills the same template with the
  // same placeholders, so its plan is found once. Count stands for a template of no fixed kind,
  // whose plan is looked up at every fill.
  enum class FillKind {
    ClassTopic,
    ClassMember,
    UnitMember,
    ClassExample,
    UnitExample,
    ListHeader,
    ClassItem,
    UnitItem,
    UnitClassesHeader,
    UnitRoutinesHeader,
    TypeLink,
    RecordTopic,
    InterfaceTopic,
    TypeTopic,
    ConstTopic,
    UnitTypesHeader,
    UnitConstantsHeader,
    Count
  };
  // The template plans of one scan. They are kept from scan to scan: the first fill of each
  // kind in a scan compares its template with the one the plans were made of (the plan's own,
  // marked) and makes them anew only when it changed.
  static constexpr size_t kFillKinds = static_cast<size_t>(FillKind::Count);
  struct ScanCache {
    std::shared_ptr<const TemplatePlan> plans[kFillKinds];
    FillIds ids[kFillKinds];
    DescribedFill described[kFillKinds];
    std::string marked[kFillKinds];  // the template of described
    bool plan_checked[kFillKinds] = {};
    bool marks_checked[kFillKinds] = {};
  };
  // What the settings answered to scans: the options and the [types] answers. While a scan
  // runs nothing changes the settings, and between scans they are kept while the settings
  // report the same Changes(), so an edit, a load or another settings object is answered anew
  // by the next scan. Outside a scan every call reads them anew.
  struct SettingsAnswers {
    std::uint64_t changes = 0;  // of the settings answered; 0 for none
    std::optional<bool> examples;
    std::optional<bool> marking;
    std::optional<bool> comments;
    // Looked up by views: a type name is not copied to be found.
    struct ViewHash {
      using is_transparent = void;
      size_t operator()(std::string_view Text) const { return platform::NoCaseHash(Text); }
    };
    std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>> types;
  };
  // Template filled and appended to Out, with the plan kept for Use during a scan.
  void Fill(std::string& Out, FillKind Use, const std::string& Template,
            std::initializer_list<Replacement> Replacements);
  void Fill(DocumentText& Out, FillKind Use, const std::string& Template,
            std::initializer_list<Replacement> Replacements);
  void Fill(DocumentText& Out, FillKind Use, const std::string& Template,
            std::span<const Replacement> Replacements);
  template <typename Text>
  void FillText(Text& Out, FillKind Use, const std::string& Template,
                std::span<const Replacement> Replacements);
  // A class, interface, record, type or constant topic of a project run: its ancestors
  // ("TComponent") and its declaration after the name ("%Declaration") with their type links.
  void FillWithTypeLinks(DocumentText& Out, FillKind Use, const std::string& Template,
                         std::span<const Replacement> Replacements);
  // Links, the type links made in the value of slot Slot, reported in the outline at each place
  // where the fill that began at Begin put the value.
  void ReportValueLinks(FillKind Use, const std::string& Template,
                        std::span<const Replacement> Replacements, size_t Slot, size_t Begin,
                        const std::vector<HelpOutlineTypeLink>& Links);
  // Fill of a template that may hold the description mark: the description of CurrentComment
  // (when comments are on) goes where the mark stands, or the mark's own text when there is
  // none. Its cross references are kept for ResolveReferences.
  // Links and Slot as for ReportValueLinks: the type links of that slot's value, reported.
  void FillDescribed(DocumentText& Out, FillKind Use, const std::string& Template,
                     std::span<const Replacement> Replacements, size_t Slot = 0,
                     const std::vector<HelpOutlineTypeLink>* Links = nullptr);
  void FillDescribed(DocumentText& Out, FillKind Use, const std::string& Template,
                     std::initializer_list<Replacement> Replacements) {
    FillDescribed(Out, Use, Template, std::span(Replacements.begin(), Replacements.size()));
  }
  // The marks of Template, the template of Use (kept for the scan).
  DescribedFill& MarksOf(FillKind Use, const std::string& Template, DescribedFill& Scratch);
  // A topic made, for the cross references: its name ("Class.Member" for a member, in
  // topic_keys_, so that a topic costs no string of its own) and its bytes in the body.
  struct MadeTopic {
    size_t key = 0;
    size_t key_size = 0;
    size_t begin = 0;
    size_t end = 0;
  };
  // A cross reference written into the body as {\b text}, until it is known whether it jumps.
  struct PendingReference {
    size_t at = 0;  // in the body
    size_t size = 0;
    std::string name;   // as the comment writes it
    std::string text;   // escaped
    std::string scope;  // CurrentClass where the comment stood
  };
  void RecordTopic(const std::string& Owner, const std::string& Name, size_t Begin, size_t End);
  std::string fallback_;  // the filled text of a mark, for a topic without a description
  // CommentText of Source, kept for the last comment: the reader looks at a comment's text
  // (for a banner) before its description is made of it.
  const std::string& CommentWords(const std::string& Source);
  std::string comment_source_;
  std::string comment_words_;
  std::vector<MadeTopic> topics_made_;
  std::string topic_keys_;
  std::vector<PendingReference> references_;
  // Makes the references of the scan that name a topic of the body jumps to it (and, linked in
  // a project, the others jumps for the linker); the outline follows the moved bytes.
  void ResolveReferences(DocumentText& Body);
  // Where a reference to Name from a comment in Scope jumps to.
  struct ReferenceJump {
    std::string context;  // empty: no jump
    bool here = false;    // a topic of this document
  };
  // Contexts: the context string of each topic key, found when first asked for.
  class TopicContexts;
  ReferenceJump ReferenceTarget(const std::string& Name, const std::string& Scope,
                                TopicContexts& Contexts) const;
  class ScanScope {
   public:
    explicit ScanScope(THelp_Parser& Parser) : parser_(Parser) {
      parser_.scan_cache_.emplace(std::move(parser_.kept_cache_));
      std::fill(std::begin(parser_.scan_cache_->plan_checked),
                std::end(parser_.scan_cache_->plan_checked), false);
      std::fill(std::begin(parser_.scan_cache_->marks_checked),
                std::end(parser_.scan_cache_->marks_checked), false);
      parser_.KeepAnswersOfTheSettings();
      parser_.topics_made_.clear();
      parser_.topic_keys_.clear();
      parser_.references_.clear();
    }
    ~ScanScope() {
      parser_.kept_cache_ = std::move(*parser_.scan_cache_);
      parser_.scan_cache_.reset();
    }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;

   private:
    THelp_Parser& parser_;
  };
  // Empties answers_ unless they are those of the settings as they are now.
  void KeepAnswersOfTheSettings();
  // [options] Key (read with the default "yes") equals "yes", letter case ignored.
  bool OptionOn(const char* Key, std::optional<bool> SettingsAnswers::*Kept);
  const std::string& TypeLink(std::string_view Name);
  // LinkTypes appended to Out (TypeLinkTemplate() not empty).
  void AppendLinkedTypes(std::string& Out, std::string_view Text);
  // The template of type links: TypeTemplate, or the default of a project run.
  const std::string& TypeLinkTemplate() const;
  // The template of the links to the project's own types: TypeTemplate, unless it leads into
  // another help file or is empty, then {\uldb %1}{\v %2}.
  const std::string& ProjectTypeTemplate() const;
  // Text appended to Out with each type name in it that [types] has an entry for linked as the
  // entry says, and any other reported in value_links_ (LinkProjectTypes).
  void AppendProjectTypeLinks(std::string& Out, std::string_view Text);
  std::string linked_;  // the linked declaration of the member being made
  // The type links of LinkProjectTypes in the text being linked, by place in it.
  std::vector<HelpOutlineTypeLink> value_links_;
  bool fill_rewritten_ = false;  // the last fill's ids were rewritten (in scratch_)
  size_t unrewritten_size_ = 0;  // the size of that fill before the rewriting
  std::optional<ScanCache> scan_cache_;
  ScanCache kept_cache_;  // the plans between scans
  SettingsAnswers answers_;
  std::string type_value_;  // the answer of TypeLink outside a scan

  // Records the bytes [Begin, End) of the body as a piece of the outline.
  void Report(HelpOutlinePart::Kind Kind, const std::string& Name, std::string_view KindText,
              const std::string& Ancestor, size_t Begin, size_t End);

  static constexpr size_t kTemplateFileCount = 15;  // the template files of [templates]
  // What ReadTemplates took from the settings, kept while the settings report the same
  // Changes() and the base folder is the same: the folder, the two inline templates and the
  // path of each template file (each read when first needed, as without the keeping).
  struct TemplateNames {
    std::uint64_t changes = 0;  // 0 for nothing kept
    std::string base_folder;
    std::string folder;
    std::string pme_item;
    std::string type;
    std::optional<std::string> paths[kTemplateFileCount];
  };
  TemplateNames names_;

  // One template file of [templates]: its key, its field and the fill that first needs it in a
  // scan (Count: every generation needs it). An optional one is left empty when the settings
  // name no file for it.
  struct TemplateFile {
    const char* key;
    std::string THelp_Parser::*field;
    FillKind use;
    bool optional = false;
  };
  static const TemplateFile kTemplateFiles[kTemplateFileCount];
  // ReadTemplates; with CheckWhenUsed (a generation) a template whose text is kept from an
  // earlier read is given that text and looked at only when its fill first comes in the scan.
  void ReadTemplateFiles(bool CheckWhenUsed);
  // Reads template file Index into its field; throws as ReadTemplates.
  void LoadTemplateFile(size_t Index);
  // Reads the templates of Use that were given their kept text unlooked at.
  void CheckTemplateOf(FillKind Use);
  bool unchecked_[kTemplateFileCount] = {};

  std::optional<std::string> base_folder_;
  size_t outline_class_ = 0;  // the Class part of CurrentClass
  std::string template_folder_;
  RtfEscaper escape_;  // set up for the unit at the start of every scan
  // UnitName escaped, made again when UnitName or the escaping changed.
  const std::string& EscapedUnitName();
  std::string escaped_unit_for_;
  std::string escaped_unit_;
  bool escaped_unit_valid_ = false;
  TemplateCache templates_;
};

// The key looked up in [types] for one type segment of a declaration.
std::string CleanTypeName(std::string_view Segment);

// The template folder for the [templates] Directory value, relative to BaseFolder (which ends
// in its separator), ending in a separator.
std::string ResolveTemplateFolder(std::string_view Directory, const std::string& BaseFolder);

}  // namespace scrivet::generator
