#pragma once
// What the window's help commands open. Where the generated document goes and what it is
// called are the rules of generator/OutputNames.h, shared with the command-line tool. Values
// from the settings file may be written with Windows backslashes; on POSIX those mean "/".

#include <optional>
#include <string>
#include <string_view>

namespace scrivet::app {

// Whether text starts with an address scheme ("http:", "mailto:"...). A single letter before
// the colon is a drive, not a scheme.
bool HasUrlScheme(std::string_view text);

// What a help command hands to the desktop for the settings value: an address with a scheme as
// it stands, an absolute path as it stands, a relative path joined to the program's folder,
// nothing for an empty value.
std::optional<std::string> HelpDocumentFor(std::string_view setting,
                                           const std::string& program_folder);

}  // namespace scrivet::app
