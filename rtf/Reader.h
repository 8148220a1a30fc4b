#pragma once
// Reads RTF bytes into the document model. Never throws on bad input: whatever could be read
// is in the model and what went wrong is in Document::problems. Time and memory are linear in
// the input; group nesting deeper than kMaxGroupDepth is skipped, not followed.

#include <cstddef>
#include <string_view>

#include "rtf/Document.h"

namespace rtf {

inline constexpr size_t kMaxGroupDepth = 256;

inline constexpr std::string_view kRtfStart = "{\\rtf";
inline constexpr std::string_view kNotRtfMessage =
    "not an RTF document: it does not start with \"{\\rtf\"";

Document ReadDocument(std::string_view bytes);

}  // namespace rtf
