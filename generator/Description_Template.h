#pragma once
// The description mark of the templates of the topics.
//
// A template says where a declaration's description goes with the word "%Description"; the
// rest of its line, after one blank, is what shows when the declaration has no description:
//
//   {\b Description}\par
//   %Description Describe the routine here.\par
//
// With a description, the mark and the rest of its line give way to it (the line break stays);
// without one, only the mark and its blank go. A template may hold the mark more than once:
// each takes the description, or the first mark's text. A template without the mark is filled
// as it always was.

#include <string>
#include <string_view>

namespace scrivet::generator {

inline constexpr std::string_view kDescriptionMark = "%Description";
// What stands where a mark and the rest of its line stood, in the template that is filled; put
// in after every other placeholder. It holds control characters that no placeholder holds, so
// no placeholder is found across it.
inline constexpr std::string_view kDescriptionSlot =
    "\x01"
    "Description\x01";

struct DescriptionForms {
  bool marked = false;   // the template holds the mark
  std::string slotted;   // the template, each mark and the rest of its line kDescriptionSlot
  std::string fallback;  // the rest of the first mark's line after one blank
};

DescriptionForms SplitDescription(std::string_view Template);

}  // namespace scrivet::generator
