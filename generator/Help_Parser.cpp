#include "generator/Help_Parser.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "generator/GeneratorErrors.h"
#include "generator/Rtf_Escape.h"
#include "generator/Source_Lines.h"
#include "generator/Template_Fill.h"
#include "generator/Text_Views.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace scrivet::generator {

thread_local std::string CurrentScope;

namespace {

// The window's report of a failure: a modal box with the error icon and one OK button.
void ShowErrorBox(const platform::Error& e, const char* caption) {
  platform::UI().MessageBox(e.Message(), caption, platform::MsgIcon::Error,
                            platform::MsgButtons::Ok);
}

}  // namespace

THelp_Parser::THelp_Parser(platform::Component* Owner) : platform::Component(Owner) {}

THelp_Parser::~THelp_Parser() = default;

void THelp_Parser::SetBaseFolder(std::string Folder) {
  // An empty base stays empty: templates are then found from the current folder.
  base_folder_ = Folder.empty() ? Folder : platform::paths::IncludeTrailingPathDelimiter(Folder);
}

// Unset and empty differ: without a SetBaseFolder call this is the program's folder, but after
// SetBaseFolder("") it is the empty text.
std::string THelp_Parser::BaseFolder() const {
  return base_folder_ ? *base_folder_ : platform::paths::ProgramFolder();
}

components::TqvINI_File& THelp_Parser::Settings() const {
  if (ini_Parmeters == nullptr) throw NoSettingsError();
  return *ini_Parmeters;
}

// At unit level Kind is ignored and the name goes to the routine list, except for "Register" in
// exactly that letter case. Inside a class an unknown Kind files nothing.
void THelp_Parser::RegisterMember(const std::string& Kind, const std::string& Name, bool ReadOnly,
                                  bool Abstract) {
  platform::StringList* list = nullptr;
  if (CurrentClass.empty()) {
    if (Name == "Register") return;  // the unit's registration routine is not listed
    list = &UnitRoutineList;
  } else if (Kind == "property") {
    list = &PropertyList;
  } else if (Kind == "method") {
    list = &MethodList;
  } else if (Kind == "event") {
    list = &EventList;
  } else {
    return;
  }
  auto record = std::make_unique<T_pme_Parameter>();
  // Copied now, because CurrentScope moves on with the scan while the record is read only when the
  // lists are written.
  record->Scope = CurrentScope;
  record->ReadOnly = ReadOnly;
  record->Abstract = Abstract;
  list->Put(Name, std::move(record));
}

void THelp_Parser::Report(HelpOutlinePart::Kind Kind, const std::string& Name,
                          std::string_view KindText, const std::string& Ancestor, size_t Begin,
                          size_t End) {
  if (scan_cache_ && Kind != HelpOutlinePart::Kind::Unit &&
      Kind != HelpOutlinePart::Kind::Example && Kind != HelpOutlinePart::Kind::MemberList &&
      Kind != HelpOutlinePart::Kind::UnitList && Kind != HelpOutlinePart::Kind::ListEntry &&
      OptionOn("Comments", &SettingsAnswers::comments)) {
    // A member is known by its class's name and its own; the other topics' names are paths.
    RecordTopic(Kind == HelpOutlinePart::Kind::Member ? CurrentClass : std::string(), Name, Begin,
                End);
  }
  if (Outline == nullptr) return;
  HelpOutlinePart part;
  part.kind = Kind;
  part.begin = Begin;
  part.end = End;
  part.name = Name;
  part.kind_text = std::string(KindText);
  part.ancestor = Ancestor;
  if (Kind == HelpOutlinePart::Kind::Class) {
    outline_class_ = Outline->parts.size();
  } else if (!CurrentClass.empty()) {
    part.owner = outline_class_;
    part.class_name = CurrentClass;
  }
  Outline->parts.push_back(std::move(part));
}

void THelp_Parser::AddUnitClass(const std::string& Name) {
  UnitClassList.Put(Name, nullptr);
}

void THelp_Parser::Fill(std::string& Out, FillKind Use, const std::string& Template,
                        std::initializer_list<Replacement> Replacements) {
  FillText(Out, Use, Template, std::span(Replacements.begin(), Replacements.size()));
}

void THelp_Parser::Fill(DocumentText& Out, FillKind Use, const std::string& Template,
                        std::initializer_list<Replacement> Replacements) {
  Fill(Out, Use, Template, std::span(Replacements.begin(), Replacements.size()));
}

void THelp_Parser::Fill(DocumentText& Out, FillKind Use, const std::string& Template,
                        std::span<const Replacement> Replacements) {
  if (LinkProjectTypes &&
      (Use == FillKind::ClassTopic || Use == FillKind::InterfaceTopic ||
       Use == FillKind::RecordTopic || Use == FillKind::TypeTopic || Use == FillKind::ConstTopic)) {
    FillWithTypeLinks(Out, Use, Template, Replacements);
    return;
  }
  FillText(Out, Use, Template, Replacements);
}

void THelp_Parser::FillWithTypeLinks(DocumentText& Out, FillKind Use, const std::string& Template,
                                     std::span<const Replacement> Replacements) {
  std::vector<Replacement> replacements(Replacements.begin(), Replacements.end());
  struct Linked {
    size_t slot;
    std::string text;
    std::vector<HelpOutlineTypeLink> links;
  };
  std::vector<Linked> linked;
  for (size_t slot = 0; slot < replacements.size(); ++slot) {
    const auto& [placeholder, value] = replacements[slot];
    // The ancestors whole; of a declaration what follows the name ("TFoo = ", "Max: ").
    size_t from = 0;
    if (placeholder == "%Declaration") {
      from = value.find_first_of("=:");
      if (from == std::string_view::npos) continue;
      ++from;
    } else if (placeholder != "TComponent") {
      continue;
    }
    Linked& made = linked.emplace_back();
    made.slot = slot;
    made.text.assign(value.substr(0, from));
    value_links_.clear();
    AppendProjectTypeLinks(made.text, value.substr(from));
    made.links = std::move(value_links_);
  }
  for (const Linked& made : linked) replacements[made.slot].second = made.text;
  const size_t begin = Out.size();
  FillText(Out, Use, Template, replacements);
  for (const Linked& made : linked) {
    ReportValueLinks(Use, Template, replacements, made.slot, begin, made.links);
  }
}

void THelp_Parser::ReportValueLinks(FillKind Use, const std::string& Template,
                                    std::span<const Replacement> Replacements, size_t Slot,
                                    size_t Begin, const std::vector<HelpOutlineTypeLink>& Links) {
  if (Outline == nullptr || Links.empty()) return;
  if (const std::string& linking = ProjectTypeTemplate(); Outline->type_link_template != linking) {
    Outline->type_link_template = linking;
  }
  std::shared_ptr<const TemplatePlan> plan = scan_cache_ && Use != FillKind::Count
                                                 ? scan_cache_->plans[static_cast<size_t>(Use)]
                                                 : nullptr;
  if (!plan) plan = PlanOf(Template, Replacements);
  const std::string_view value = Replacements[Slot].second;
  for (size_t start : plan->SlotStarts(Slot, Replacements)) {
    if (fill_rewritten_) {
      // The ids of the fill were rewritten, which moved what follows them by the change in
      // length when they stand before it (the footnotes come first): the value is looked for
      // there, else where it was; a value found in neither place is not reported.
      const size_t moved = start + scratch_.size() - unrewritten_size_;
      if (scratch_.compare(moved, value.size(), value) == 0) {
        start = moved;
      } else if (scratch_.compare(start, value.size(), value) != 0) {
        continue;
      }
    }
    for (const HelpOutlineTypeLink& link : Links) {
      Outline->type_links.push_back(
          {Begin + start + link.begin, Begin + start + link.end, link.text});
    }
  }
}

template <typename Text>
void THelp_Parser::FillText(Text& Out, FillKind Use, const std::string& Template,
                            std::span<const Replacement> Replacements) {
  const std::span replacements = Replacements;
  fill_rewritten_ = false;
  if (!scan_cache_ || Use == FillKind::Count) {
    PlanOf(Template, replacements)->AppendTo(Out, replacements);
    return;
  }
  const size_t use = static_cast<size_t>(Use);
  std::shared_ptr<const TemplatePlan>& plan = scan_cache_->plans[use];
  FillIds& ids = scan_cache_->ids[use];
  if (!scan_cache_->plan_checked[use]) {
    scan_cache_->plan_checked[use] = true;
    CheckTemplateOf(Use);  // Template may be the field it reads again
    if (!plan || !plan->Matches(Template, replacements)) {
      // Made whole before either is kept: the two stay a pair from scan to scan.
      std::shared_ptr<const TemplatePlan> made = PlanOf(Template, replacements);
      FillIds found;
      const IdPatterns patterns = FindIdPatterns(Template);
      for (const std::string& p : patterns.footnotes) {
        found.footnotes.push_back(PlanOf(p, replacements));
      }
      for (const std::string& p : patterns.targets) {
        const auto target = PlanOf(p, replacements);
        const std::string own = target->OwnText();
        std::string_view context = own;
        if (!p.starts_with('%') && (context.starts_with('%') || context.starts_with('*'))) {
          context.remove_prefix(1);
        }
        context = context.substr(0, std::min(context.find('>'), context.find('@')));
        found.targets_own_text_valid = found.targets_own_text_valid && IsValidContext(context);
        for (int slot : target->Slots()) found.target_slots.push_back(slot);
      }
      ids = std::move(found);
      plan = std::move(made);
    }
  }
  // The ids that the fill defines must be valid and new, the targets it jumps to valid; else
  // the filled text is rewritten. Most fills pass, and go into Out without a copy.
  bool clean = ids.targets_own_text_valid;
  for (size_t i = 0; i < ids.target_slots.size() && clean; ++i) {
    // A value may carry a "%"/"*" in front or an "@file"/">window" after (a [types] entry).
    clean = IsValidTargetContext(replacements[static_cast<size_t>(ids.target_slots[i])].second);
  }
  if (clean && ids.footnotes.size() == 1) {
    // One id, as in every shipped template: defined at once when it is free.
    id_text_.clear();
    ids.footnotes[0]->AppendTo(id_text_, replacements);
    clean = ids_.Claim(TrimmedView(id_text_));
  } else if (clean) {
    // Several: each must be free before any is defined (two of them may be the same).
    defined_now_.clear();
    for (size_t i = 0; i < ids.footnotes.size() && clean; ++i) {
      id_text_.clear();
      ids.footnotes[i]->AppendTo(id_text_, replacements);
      const std::string_view id = TrimmedView(id_text_);
      clean = ids_.IsFree(id) && std::none_of(defined_now_.begin(), defined_now_.end(),
                                              [&](const std::string& before) {
                                                return platform::SameText(before, id);
                                              });
      defined_now_.emplace_back(id);
    }
    if (clean) {
      for (const std::string& id : defined_now_) ids_.Define(id);
    }
  }
  if (clean) {
    plan->AppendTo(Out, replacements);
    return;
  }
  scratch_.clear();
  plan->AppendTo(scratch_, replacements);
  unrewritten_size_ = scratch_.size();
  ids_.Rewrite(scratch_);
  Out.append(scratch_);
  fill_rewritten_ = true;
}

std::string THelp_Parser::MoreListsLine() {
  const std::string& unit = EscapedUnitName();
  std::string line;
  const auto add = [&](bool listed, std::string_view what) {
    if (!listed) return;
    line += "\r\n{\\uldb ";
    line += what;
    line += "}{\\v !ALink(\"";
    line += unit;
    line += "__";
    line += what;
    line += "\", 1)}\\tab The ";
    for (char c : what) line += LowerAscii(c);
    line += " that the unit declares.\\par";
  };
  add(types_listed_, "Types");
  add(constants_listed_, "Constants");
  return line;
}

// Comparing names is not enough: the same name can escape differently once escape_ is set up for
// another unit, and an empty UnitName would match the initial empty value. The flag covers both
// cases.
const std::string& THelp_Parser::EscapedUnitName() {
  if (escaped_unit_for_ != UnitName || !escaped_unit_valid_) {
    escaped_unit_for_ = UnitName;
    escaped_unit_ = escape_(UnitName);
    escaped_unit_valid_ = true;
  }
  return escaped_unit_;
}

std::string THelp_Parser::GenerateHelp(const platform::StringList& Lines) {
  SourceLines lines(Lines);
  return ShowingBoxes([&] { return GenerateLines(lines); });
}

std::string THelp_Parser::GenerateHelpFromSource(std::string_view Source) {
  SourceLines lines(Source);
  return ShowingBoxes([&] { return GenerateLines(lines); });
}

template <typename Run>
std::string THelp_Parser::ShowingBoxes(Run run) {
  try {
    return run();
  } catch (const GenerationError& e) {
    const char* caption = BoxCaption(e);
    if (caption == nullptr) throw;
    ShowErrorBox(e, caption);
  }
  return {};
}

bool THelp_Parser::LoadTemplates() {
  try {
    ReadTemplates();
  } catch (const TemplateNotFoundError& e) {
    ShowErrorBox(e, BoxCaption(e));
    return false;
  } catch (const TemplateTooLargeError& e) {
    ShowErrorBox(e, BoxCaption(e));
    return false;
  }
  return true;
}

std::string THelp_Parser::Generate(const platform::StringList& Lines) {
  SourceLines lines(Lines);
  return GenerateLines(lines);
}

std::string THelp_Parser::GenerateFromSource(std::string_view Source) {
  SourceLines lines(Source);
  return GenerateLines(lines);
}

void THelp_Parser::GenerateFromSource(std::string_view Source, std::string& Header,
                                      DocumentText& Body) {
  SourceLines lines(Source);
  GenerateLines(lines, Header, Body);
}

std::string THelp_Parser::GenerateLines(SourceLines& Lines) {
  std::string header;
  DocumentText body;
  GenerateLines(Lines, header, body);
  return body.Join(header);
}

void THelp_Parser::GenerateLines(SourceLines& Lines, std::string& Header, DocumentText& Body) {
  PropertyList.Clear();
  MethodList.Clear();
  EventList.Clear();
  UnitClassList.Clear();
  UnitRoutineList.Clear();
  UnitTypeList.Clear();
  UnitConstantList.Clear();
  if (ini_Parmeters == nullptr) throw NoSettingsError();
  // A template not looked at by the end of the generation stays as it is, whatever comes next.
  struct Unchecked {
    bool (&flags)[kTemplateFileCount];
    ~Unchecked() { std::fill(std::begin(flags), std::end(flags), false); }
  } unchecked{unchecked_};
  ReadTemplateFiles(true);
  if (Outline != nullptr) {
    Outline->parts.clear();
    Outline->type_links.clear();
    Outline->type_link_template.clear();
    Outline->parts.emplace_back();  // the header's part, its end known after the scan
  }
  ScanUnit(Lines, Body);
  ResolveReferences(Body);
  // Filled after the scan, so the header names the unit that the scan found.
  Header = FillTemplate(HeaderTemplate,
                        {{"%More_Lists", MoreListsLine()}, {"%Unit", EscapedUnitName()}});
  if (!IsValidContext(EscapedUnitName())) TopicIds().Rewrite(Header);
  if (Outline != nullptr) {
    // The parts were placed in the body; the document begins with the header.
    for (HelpOutlinePart& part : Outline->parts) {
      part.begin += Header.size();
      part.end += Header.size();
    }
    for (HelpOutlineTypeLink& link : Outline->type_links) {
      link.begin += Header.size();
      link.end += Header.size();
    }
    HelpOutlinePart& unit = Outline->parts.front();
    unit.begin = 0;
    unit.end = Header.size();
    unit.name = UnitName;
  }
}

}  // namespace scrivet::generator
