#pragma once
// The help macros a page can follow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::html {

// The keywords of an ALink macro: the macro name in any letter case, its first argument quoted
// with "...", `...' or '...', split at ";". Nothing for any other macro.
std::optional<std::vector<std::string>> ALinkKeywords(std::string_view macro);

}  // namespace scrivet::html
