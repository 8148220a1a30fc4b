// The descriptions of the topics, made from the comments that the scanner attached to each
// declaration, and their cross references, which become jumps once the whole body is made.

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>

#include "generator/Comment_Text.h"
#include "generator/Doc_Comments.h"
#include "generator/GeneratorErrors.h"
#include "generator/Help_Parser.h"
#include "generator/Text_Views.h"
#include "generator/Topic_Ids.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

// The bytes [Begin, End) of the pieces (the chunks of a body) appended to Out.
template <typename Text>
void AppendRange(Text& Out, const std::vector<std::string_view>& Pieces, size_t Begin, size_t End) {
  size_t offset = 0;
  for (std::string_view piece : Pieces) {
    const size_t piece_end = offset + piece.size();
    if (piece_end > Begin && offset < End) {
      const size_t from = Begin > offset ? Begin - offset : 0;
      const size_t to = std::min(End, piece_end) - offset;
      Out.append(piece.substr(from, to - from));
    }
    offset = piece_end;
    if (offset >= End) break;
  }
}

}  // namespace

const std::string& THelp_Parser::CommentWords(const std::string& Source) {
  if (Source != comment_source_) {
    comment_source_ = Source;
    comment_words_ = CommentText(Source);
  }
  return comment_words_;
}

DescribedFill& THelp_Parser::MarksOf(FillKind Use, const std::string& Template,
                                     DescribedFill& Scratch) {
  if (!scan_cache_ || Use == FillKind::Count) {
    Scratch.forms = SplitDescription(Template);
    return Scratch;
  }
  const size_t use = static_cast<size_t>(Use);
  DescribedFill& described = scan_cache_->described[use];
  if (!scan_cache_->marks_checked[use]) {
    scan_cache_->marks_checked[use] = true;
    CheckTemplateOf(Use);  // Template may be the field it reads again
    if (!described.made || scan_cache_->marked[use] != Template) {
      scan_cache_->marked[use] = Template;
      described = DescribedFill();
      described.forms = SplitDescription(Template);
      described.made = true;
    }
  }
  return described;
}

void THelp_Parser::FillDescribed(DocumentText& Out, FillKind Use, const std::string& Template,
                                 std::span<const Replacement> Replacements, size_t Slot,
                                 const std::vector<HelpOutlineTypeLink>* Links) {
  DescribedFill scratch;
  DescribedFill& marks = MarksOf(Use, Template, scratch);
  const size_t begin = Out.size();
  if (!marks.forms.marked) {
    // A template without the mark: filled as it always was, the comment unread.
    Fill(Out, Use, Template, Replacements);
    if (Links != nullptr) ReportValueLinks(Use, Template, Replacements, Slot, begin, *Links);
    return;
  }
  Description description;
  if (!CurrentComment.empty() && OptionOn("Comments", &SettingsAnswers::comments)) {
    description = DescribeComment(CommentWords(CurrentComment), escape_);
  }
  // Without a description the mark's own text, filled as it would be where it stands: no
  // placeholder holds a line break, and the mark before it ends any match.
  if (description.rtf.empty()) {
    // Planned for these placeholders: a kept plan may be of another list of them (a generation
    // with examples and one without fill the same template with different placeholders).
    if (!marks.fallback || !marks.fallback->Matches(marks.forms.fallback, Replacements)) {
      marks.fallback = PlanOf(marks.forms.fallback, Replacements);
    }
    fallback_.clear();  // its room kept from topic to topic
    marks.fallback->AppendTo(fallback_, Replacements);
  }
  const std::string_view value = description.rtf.empty() ? fallback_ : description.rtf;
  // The slot goes last, so the other placeholders keep their places in the list. On the stack
  // and not cleared first: this runs for every topic, and no fill of today has more than seven.
  constexpr size_t kOnStack = 16;
  alignas(Replacement) unsigned char on_stack[kOnStack * sizeof(Replacement)];
  std::vector<Replacement> on_heap;
  Replacement* list = reinterpret_cast<Replacement*>(on_stack);
  if (Replacements.size() >= kOnStack) {
    on_heap.resize(Replacements.size() + 1);
    list = on_heap.data();
  }
  std::uninitialized_copy(Replacements.begin(), Replacements.end(), list);
  new (list + Replacements.size()) Replacement(kDescriptionSlot, value);
  const std::span<const Replacement> replacements(list, Replacements.size() + 1);
  Fill(Out, Use, marks.forms.slotted, replacements);
  if (Links != nullptr) {
    ReportValueLinks(Use, marks.forms.slotted, replacements, Slot, begin, *Links);
  }
  if (!scan_cache_ || description.references.empty()) return;
  // The fill may have rewritten ids before the description (an overload's "_2"), so the
  // description is looked for in what the fill wrote; it holds no id to rewrite.
  std::string filled;
  AppendRange(filled, Out.Chunks(), begin, Out.size());
  const std::string& text = description.rtf;
  for (size_t at = filled.find(text); at != std::string::npos;
       at = filled.find(text, at + text.size())) {
    for (const DescriptionReference& reference : description.references) {
      references_.push_back({begin + at + reference.at, reference.size, reference.name,
                             reference.text, CurrentClass});
    }
  }
}

void THelp_Parser::RecordTopic(const std::string& Owner, const std::string& Name, size_t Begin,
                               size_t End) {
  // As written: the keys are put in lower case only when a reference looks for them.
  const size_t key = topic_keys_.size();
  if (!Owner.empty()) {
    topic_keys_.append(Owner);
    topic_keys_ += '.';
  }
  topic_keys_.append(Name);
  topics_made_.push_back({key, topic_keys_.size() - key, Begin, End});
}

// The topics of a body by their keys; the context string of one is read from the body when a
// reference first asks for it.
class THelp_Parser::TopicContexts {
 public:
  // Keys is put in lower case.
  TopicContexts(const std::vector<MadeTopic>& Topics, std::string& Keys,
                const std::vector<std::string_view>& Pieces)
      : topics_(Topics), pieces_(Pieces) {
    for (char& c : Keys) c = LowerAscii(c);
    first_.reserve(Topics.size());
    for (size_t i = 0; i < Topics.size(); ++i) {
      // An overload: the first topic of the name.
      first_.emplace(std::string_view(Keys).substr(Topics[i].key, Topics[i].key_size), i);
    }
  }
  // The context string of the topic of Key; nullptr when there is none.
  const std::string* Find(std::string_view Key) {
    const auto found = first_.find(Key);
    if (found == first_.end()) return nullptr;
    auto [context, made] = contexts_.try_emplace(found->second);
    if (made) {
      const MadeTopic& topic = topics_[found->second];
      std::string text;
      AppendRange(text, pieces_, topic.begin, topic.end);
      context->second = FirstFootnoteId(text);
    }
    return context->second.empty() ? nullptr : &context->second;
  }

 private:
  const std::vector<MadeTopic>& topics_;
  const std::vector<std::string_view>& pieces_;
  std::unordered_map<std::string_view, size_t> first_;
  std::unordered_map<size_t, std::string> contexts_;
};

THelp_Parser::ReferenceJump THelp_Parser::ReferenceTarget(const std::string& Name,
                                                          const std::string& Scope,
                                                          TopicContexts& Contexts) const {
  // A parameter list ("Move(Integer, Integer)") and a unit's name in front play no part.
  std::string_view name = TrimmedView(std::string_view(Name).substr(0, Name.find('(')));
  std::string key = platform::LowerCase(escape_(name));
  const std::string unit = platform::LowerCase(escape_(UnitName)) + ".";
  if (key.starts_with(unit) && key.size() > unit.size()) key.erase(0, unit.size());
  if (!Scope.empty()) {
    if (const std::string* member = Contexts.Find(platform::LowerCase(Scope) + "." + key)) {
      return {*member, true};
    }
  }
  if (const std::string* found = Contexts.Find(key)) return {*found, true};
  if (!LinkedInProject || key.empty()) return {};
  // The context string of the shipped templates: a member's is its class's and its own name
  // joined by "_"; the linker makes it valid and finds it in the other documents, or makes the
  // jump plain text.
  std::string target = escape_(name);
  const size_t dot = target.rfind('.');
  if (dot != std::string::npos) target[dot] = '_';
  return {std::move(target), false};
}

void THelp_Parser::ResolveReferences(DocumentText& Body) {
  // Emptied at the end, their room kept for the next document.
  struct Emptied {
    THelp_Parser& parser;
    ~Emptied() {
      parser.references_.clear();
      parser.topics_made_.clear();
      parser.topic_keys_.clear();
    }
  } emptied{*this};
  const std::vector<PendingReference>& references = references_;
  if (references.empty()) return;
  const std::vector<std::string_view> pieces = Body.Chunks();
  TopicContexts contexts(topics_made_, topic_keys_, pieces);
  // The body made again with the jumps in; each entry of shifts is the end of a replaced
  // reference and how far the bytes after it moved.
  DocumentText out;
  std::vector<std::pair<size_t, long long>> shifts;
  long long shift = 0;
  size_t at = 0;
  for (const PendingReference& reference : references) {
    const ReferenceJump target = ReferenceTarget(reference.name, reference.scope, contexts);
    if (target.context.empty()) continue;
    std::string jump = ReferenceRtf(reference.text, target.context);
    if (!target.here) {
      // Not of this document: bold, whether the linker keeps the jump or makes it plain.
      jump = "{\\b " + jump + "}";
    }
    if (out.size() + (reference.at - at) + jump.size() > kDocumentLimit) {
      throw DocumentTooLargeError(UnitName);
    }
    AppendRange(out, pieces, at, reference.at);
    out.append(jump);
    at = reference.at + reference.size;
    shift += static_cast<long long>(jump.size()) - static_cast<long long>(reference.size);
    shifts.emplace_back(at, shift);
  }
  if (shifts.empty()) return;
  if (out.size() + (Body.size() - at) > kDocumentLimit) throw DocumentTooLargeError(UnitName);
  AppendRange(out, pieces, at, Body.size());
  if (Outline != nullptr) {
    // A part's bounds never fall inside a reference: each moves by the shift of the last
    // reference that ends at or before it.
    auto moved = [&](size_t position) {
      auto after = std::upper_bound(shifts.begin(), shifts.end(), position,
                                    [](size_t p, const auto& entry) { return p < entry.first; });
      const long long by = after == shifts.begin() ? 0 : std::prev(after)->second;
      return static_cast<size_t>(static_cast<long long>(position) + by);
    };
    for (HelpOutlinePart& part : Outline->parts) {
      part.begin = moved(part.begin);
      part.end = moved(part.end);
    }
    for (HelpOutlineTypeLink& link : Outline->type_links) {
      link.begin = moved(link.begin);
      link.end = moved(link.end);
    }
  }
  Body = std::move(out);
}

}  // namespace scrivet::generator
