#include "generator/Template_Fill.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace scrivet::generator {

TemplatePlan::TemplatePlan(std::string_view Template, const std::vector<std::string>& Placeholders)
    : template_(Template), placeholders_(Placeholders), slot_uses_(Placeholders.size(), 0) {
  if (!template_.empty()) parts_.push_back({0, template_.size(), -1});
  const std::string_view text = template_;
  std::vector<Part> split;
  // Each placeholder rewrites the whole part list. For "aXbXY" with "X" and "Y", the first pass
  // gives a, slot 0, b, slot 0, "Y", and the second turns the last run into slot 1; slot_uses_
  // ends as 2 and 1, template_text_ as 2.
  for (size_t slot = 0; slot < placeholders_.size(); ++slot) {
    const std::string& placeholder = placeholders_[slot];
    // An empty name would match at start without moving it, and the loop would not end. Its slot
    // number stays taken, with no uses.
    if (placeholder.empty()) continue;
    split.clear();
    for (const Part& part : parts_) {
      if (part.slot >= 0) {
        split.push_back(part);
        continue;
      }
      // Only this run of template text is searched, so no match reaches into a slot.
      const std::string_view run = text.substr(part.offset, part.length);
      size_t start = 0;
      for (size_t at = run.find(placeholder); at != std::string_view::npos;
           at = run.find(placeholder, start)) {
        if (at > start) split.push_back({part.offset + start, at - start, -1});
        split.push_back({0, 0, static_cast<int>(slot)});
        ++slot_uses_[slot];
        // Matches don't overlap: "aa" in "aaa" gives one slot and leaves "a".
        start = at + placeholder.size();
      }
      if (start < run.size()) split.push_back({part.offset + start, run.size() - start, -1});
    }
    parts_.swap(split);
  }
  for (const Part& part : parts_) template_text_ += part.length;
}

bool TemplatePlan::Matches(std::string_view Template,
                           std::span<const Replacement> Replacements) const {
  if (Template != template_ || Replacements.size() != placeholders_.size()) return false;
  size_t i = 0;
  for (const Replacement& replacement : Replacements) {
    if (replacement.first != placeholders_[i++]) return false;
  }
  return true;
}

void TemplatePlan::AppendTo(std::string& Out, std::span<const Replacement> Replacements) const {
  Append(Out, Replacements);
}

void TemplatePlan::AppendTo(DocumentText& Out, std::span<const Replacement> Replacements) const {
  Append(Out, Replacements);
}

std::vector<size_t> TemplatePlan::SlotStarts(size_t Slot,
                                             std::span<const Replacement> Replacements) const {
  std::vector<size_t> starts;
  size_t at = 0;
  for (const Part& part : parts_) {
    if (part.slot < 0) {
      at += part.length;
      continue;
    }
    if (static_cast<size_t>(part.slot) == Slot) starts.push_back(at);
    at += Replacements[static_cast<size_t>(part.slot)].second.size();
  }
  return starts;
}

template <typename Text>
void TemplatePlan::Append(Text& Out, std::span<const Replacement> Replacements) const {
  const Replacement* values = Replacements.data();
  size_t size = Out.size() + template_text_;
  for (size_t slot = 0; slot < slot_uses_.size(); ++slot) {
    size += slot_uses_[slot] * values[slot].second.size();
  }
  if (size > kDocumentLimit) throw FillTooLargeError();
  // The parts lie inside the template by construction: no bounds check per part.
  const char* const text = template_.data();
  if constexpr (std::is_same_v<Text, DocumentText>) {
    const size_t total = size - Out.size();
    char* const begin = Out.Place(total);
    char* to = begin;
    for (const Part& part : parts_) {
      const std::string_view piece = part.slot < 0
                                         ? std::string_view(text + part.offset, part.length)
                                         : values[part.slot].second;
      DocumentText::Copy(to, piece.data(), piece.size());
      to += piece.size();
    }
    Out.Written(static_cast<size_t>(to - begin));
    return;
  }
  Out.reserve(size);
  for (const Part& part : parts_) {
    if (part.slot < 0) {
      Out.append(std::string_view(text + part.offset, part.length));
    } else {
      Out.append(values[part.slot].second);
    }
  }
}

// The plans of the templates in use on this thread. A generation fills a dozen templates
// thousands of times; a changed template simply gets a new plan.
std::shared_ptr<const TemplatePlan> PlanOf(std::string_view Template,
                                           std::span<const Replacement> Replacements) {
  // Different templates can share a hash, so one key may hold several plans.
  thread_local std::unordered_multimap<size_t, std::shared_ptr<const TemplatePlan>> plans;
  size_t key = std::hash<std::string_view>()(Template);
  for (const Replacement& replacement : Replacements) {
    key = key * 1000003u ^ std::hash<std::string_view>()(replacement.first);
  }
  const auto [first, last] = plans.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second->Matches(Template, Replacements)) return it->second;
  }
  // Clearing drops only the map's share of each plan; a caller that still holds one can go on
  // using it.
  if (plans.size() >= 256) plans.clear();  // templates of earlier generations
  std::vector<std::string> placeholders;
  placeholders.reserve(Replacements.size());
  for (const Replacement& replacement : Replacements) placeholders.emplace_back(replacement.first);
  return plans.emplace(key, std::make_shared<const TemplatePlan>(Template, placeholders))->second;
}

void AppendFilled(std::string& Out, std::string_view Template,
                  std::span<const Replacement> Replacements) {
  PlanOf(Template, Replacements)->AppendTo(Out, Replacements);
}

void AppendFilled(DocumentText& Out, std::string_view Template,
                  std::span<const Replacement> Replacements) {
  PlanOf(Template, Replacements)->AppendTo(Out, Replacements);
}

std::string FillTemplate(std::string_view Template, std::span<const Replacement> Replacements) {
  std::string out;
  AppendFilled(out, Template, Replacements);
  return out;
}

std::string TemplatePlan::OwnText() const {
  std::string text;
  for (const Part& part : parts_) {
    if (part.slot < 0) text.append(template_, part.offset, part.length);
  }
  return text;
}

std::vector<int> TemplatePlan::Slots() const {
  std::vector<int> slots;
  for (const Part& part : parts_) {
    if (part.slot >= 0) slots.push_back(part.slot);
  }
  return slots;
}

}  // namespace scrivet::generator
