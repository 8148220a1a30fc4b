#pragma once
// Bitmap references are text to RTF: "{bmc name}" (in the line like a character), "{bml name}"
// and "{bmr name}" (at the left and right margin), written with escaped braces. This turns such
// text in a paragraph's runs into runs of their own; letter case of "bmc" does not matter.

#include "rtf/Document.h"

namespace scrivet::rtf {

void SplitBitmapReferences(Paragraph& paragraph);

}  // namespace scrivet::rtf
