#pragma once
// Bitmap references are text to RTF: "{bmc name}" (in the line like a character), "{bml name}"
// and "{bmr name}" (at the left and right margin), written with escaped braces. This turns such
// text in a paragraph's runs into runs of their own; letter case of "bmc" does not matter.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "rtf/Document.h"

namespace scrivet::rtf {

struct BitmapReference {
  size_t begin = 0;
  size_t end = 0;  // one past the closing brace
  BitmapPlacement placement = BitmapPlacement::Character;
  std::string name;
};

// The reference that starts at text[at] (a "{"), if one does.
std::optional<BitmapReference> BitmapReferenceAt(std::string_view text, size_t at);

void SplitBitmapReferences(Paragraph& paragraph);

}  // namespace scrivet::rtf
