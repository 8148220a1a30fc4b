#pragma once
// The generated document is 8-bit text. The plain view shows it as UTF-8 when it is valid UTF-8
// with non-ASCII bytes in it (templates saved by a modern editor), else as Windows-1252.

#include <QString>
#include <string_view>

namespace scrivet::rtfview {

enum class TextEncoding { Ascii, Utf8, Windows1252 };

// How the document's bytes are read.
TextEncoding EncodingOf(std::string_view bytes);
// bytes (the whole document or a part of whole characters) read in encoding.
QString DecodeText(std::string_view bytes, TextEncoding encoding);
QString DecodeDocumentText(std::string_view bytes);

}  // namespace scrivet::rtfview
