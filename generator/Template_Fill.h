#pragma once
// Fills the placeholders of a template without searching what was put in.
//
// The placeholders are replaced one after another, in the order given, each at every place
// where it stands in text that came from the template. Text put in for a placeholder is never
// searched for a later one, and no match spans the edge of put-in text, even of put-in text that
// is empty: a placeholder replaced by nothing still separates the template text before it from
// the text after it. So a name such as "TComponentDataLink" put in for "Txyz" keeps its
// "TComponent" when "TComponent" is filled next.
//
// Because put-in text is never searched, where each placeholder stands depends only on the
// template and the placeholders, not on the values. A template is therefore taken apart once
// (TemplatePlan) and every fill is one pass that copies template text and values; the plans
// of the templates in use are kept per thread. The work is linear in the size of the template
// and of what is put in.

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/Document_Text.h"
#include "platform/Errors.h"

namespace scrivet::generator {

using Replacement = std::pair<std::string_view, std::string_view>;

// The largest document that is made (1 GiB); a fill that would pass it throws
// FillTooLargeError instead.
inline constexpr size_t kDocumentLimit = size_t{1} << 30;

class FillTooLargeError : public platform::Error {
 public:
  FillTooLargeError() : platform::Error("The document would be larger than 1 GiB.") {}
};

// A template taken apart for a list of placeholders: runs of template text and slots, slot k
// standing for the value of placeholder k.
class TemplatePlan {
 public:
  TemplatePlan(std::string_view Template, const std::vector<std::string>& Placeholders);

  bool Matches(std::string_view Template, std::span<const Replacement> Replacements) const;
  // Appends the filled template; Replacements give the values, in the plan's order.
  void AppendTo(std::string& Out, std::span<const Replacement> Replacements) const;
  void AppendTo(DocumentText& Out, std::span<const Replacement> Replacements) const;
  // The template's own text (without its placeholders) and the slots that stand in it.
  std::string OwnText() const;
  std::vector<int> Slots() const;
  // Where the value of slot Slot begins in the filled template, at each place it stands, in
  // order.
  std::vector<size_t> SlotStarts(size_t Slot, std::span<const Replacement> Replacements) const;

 private:
  template <typename Text>
  void Append(Text& Out, std::span<const Replacement> Replacements) const;

  struct Part {
    size_t offset;  // into template_, for template text
    size_t length;
    int slot;  // -1 for template text
  };
  std::string template_;
  std::vector<std::string> placeholders_;
  std::vector<Part> parts_;
  std::vector<size_t> slot_uses_;  // how often each slot stands in the template
  size_t template_text_ = 0;       // bytes of template text kept
};

// The plan of Template for the placeholders of Replacements (their values play no part). The
// plans in use are kept per thread; finding one hashes the template, so a caller that fills one
// template many times keeps the plan.
std::shared_ptr<const TemplatePlan> PlanOf(std::string_view Template,
                                           std::span<const Replacement> Replacements);

// The template with each placeholder, in order, replaced by its value. An empty placeholder
// replaces nothing.
std::string FillTemplate(std::string_view Template, std::span<const Replacement> Replacements);
inline std::string FillTemplate(std::string_view Template,
                                std::initializer_list<Replacement> Replacements) {
  return FillTemplate(Template, std::span(Replacements.begin(), Replacements.size()));
}
// The same, appended to Out.
void AppendFilled(std::string& Out, std::string_view Template,
                  std::span<const Replacement> Replacements);
void AppendFilled(DocumentText& Out, std::string_view Template,
                  std::span<const Replacement> Replacements);
inline void AppendFilled(DocumentText& Out, std::string_view Template,
                         std::initializer_list<Replacement> Replacements) {
  AppendFilled(Out, Template, std::span(Replacements.begin(), Replacements.size()));
}
inline void AppendFilled(std::string& Out, std::string_view Template,
                         std::initializer_list<Replacement> Replacements) {
  AppendFilled(Out, Template, std::span(Replacements.begin(), Replacements.size()));
}

}  // namespace scrivet::generator
