/*
 * Cuts a template at each description mark in one left-to-right pass, building the slotted text
 * and taking the fallback from the first mark alone.
 */
#include "generator/Description_Template.h"

namespace scrivet::generator {

DescriptionForms SplitDescription(std::string_view Template) {
  DescriptionForms forms;
  size_t at = 0;
  for (size_t mark = Template.find(kDescriptionMark); mark != std::string_view::npos;
       mark = Template.find(kDescriptionMark, at)) {
    forms.slotted.append(Template.substr(at, mark - at));
    forms.slotted.append(kDescriptionSlot);
    size_t rest = mark + kDescriptionMark.size();
    if (rest < Template.size() && Template[rest] == ' ') ++rest;
    size_t end = Template.find_first_of("\r\n", rest);
    if (end == std::string_view::npos) end = Template.size();
    if (!forms.marked) forms.fallback.assign(Template.substr(rest, end - rest));
    forms.marked = true;
    // Resuming at the line break copies it with the next piece; a second mark on the same line is
    // swallowed with the rest.
    at = end;
  }
  forms.slotted.append(Template.substr(at));
  if (!forms.marked) forms.slotted.clear();
  return forms;
}

}  // namespace scrivet::generator
