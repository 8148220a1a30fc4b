#pragma once
// The generated document is 8-bit text. The plain view shows it as UTF-8 when it is valid UTF-8
// with non-ASCII bytes in it (templates saved by a modern editor), else as Windows-1252.

#include <QString>
#include <string_view>

namespace scrivet::rtfview {

bool IsValidUtf8(std::string_view bytes);
QString DecodeDocumentText(std::string_view bytes);

}  // namespace scrivet::rtfview
