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
  size_t name_begin = 0;  // where name stands in the text
};

// The reference that starts at text[at] (a "{"), if one does.
std::optional<BitmapReference> BitmapReferenceAt(std::string_view text, size_t at);

// Calls found(done, ref) for each reference in text in turn, done being where the text after
// the reference before it (or text itself) begins; returns where the text after the last one
// begins, 0 when there is none.
template <typename Found>
size_t ForEachBitmapReference(std::string_view text, Found found) {
  size_t done = 0;
  for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    std::optional<BitmapReference> ref = BitmapReferenceAt(text, at);
    if (!ref) continue;
    const size_t end = ref->end;
    found(done, *ref);
    done = end;
    at = end - 1;
  }
  return done;
}

void SplitBitmapReferences(Paragraph& paragraph);

}  // namespace scrivet::rtf
