#pragma once
// Reads RTF bytes into the document model. Never throws on bad input: whatever could be read
// is in the model and what went wrong is in Document::problems. Time and memory are linear in
// the input; group nesting deeper than kMaxGroupDepth is skipped, not followed.

#include <cstddef>
#include <functional>
#include <string_view>

#include "rtf/Document.h"
#include "rtf/ReaderSink.h"

namespace scrivet::rtf {

inline constexpr size_t kMaxGroupDepth = 256;

inline constexpr std::string_view kRtfStart = "{\\rtf";
inline constexpr std::string_view kNotRtfMessage =
    "not an RTF document: it does not start with \"{\\rtf\"";

Document ReadDocument(std::string_view bytes);

// Receives each page as soon as the reader has read it to its end.
using PageSink = std::function<void(Page&& page)>;

// Full: everything the model holds. Lean: only what topics and links are made of (footnotes,
// # and $ text only, hidden text, hotspot text); other text is not kept (see PageBuilder.h),
// so reading costs little more than the tokens, and there are no positions (the check reads
// so). LeanWithPositions: every footnote's text and every position, what a program that
// rewrites context strings and link parts needs; it reads in full, since marks of footnotes and
// bitmap references can join text across runs only a full reading keeps (the project linker
// reads the same topics with a sink of its own, rtf/LinkSink.h). ReadTopic works on every mode.
enum class ReadMode { Full, Lean, LeanWithPositions };

// Reads as above but hands each page to sink instead of keeping it in Document::pages, so a
// caller that looks at one page at a time (the check) holds only one page in memory.
Document ReadDocument(std::string_view bytes, PageSink sink, ReadMode mode = ReadMode::Full);

// Reads as above but hands the body to sink as it reads it (see ReaderSink.h); the document
// holds no pages.
Document ReadDocument(std::string_view bytes, ReaderSink& sink);

}  // namespace scrivet::rtf
