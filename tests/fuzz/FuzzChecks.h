#pragma once
// The properties the fuzz targets hold every input to. Each returns "" when the property holds
// and otherwise what went wrong; none of them throws.

#include <string>
#include <string_view>

namespace scrivet::fuzz_checks {

// The bytes as "HelpParse.ini": load, every kind of read, then a save (FileSave, which runs
// SaveIni). The save keeps every line that is not a key line byte for byte and rewrites each key
// line as its prefix up to "=" and the blanks after it followed by the value read; every line
// ends in CR LF; what follows a Ctrl-Z is dropped; a leading byte order mark is kept. A second
// save after WriteString carries the written values into the file, and a fresh load of the
// result reads them back.
std::string CheckSettings(std::string_view bytes);

// The bytes as a unit, generated with a fixed template set whose groups are balanced:
// GenerateHelp returns a document whose groups are balanced, or throws the declared
// "not closed" error; no message box, no other exception.
std::string CheckGenerator(std::string_view bytes);

// The bytes as RTF through rtf::ReadDocument and rtf::CheckHelpSource: no exception, findings
// that point into the input, and an error for input that does not start with "{\rtf" or whose
// groups are plainly unbalanced.
std::string CheckRtf(std::string_view bytes);

// The topics of rtf::ReadLinkTopics against those ReadTopic makes of a full reading, field by
// field: "" when they are the same, else the first field that differs.
std::string CompareLinkTopics(std::string_view bytes);

}  // namespace scrivet::fuzz_checks
