#pragma once
// Text helpers that cut a piece out of a string around a delimiter. The search ignores the case
// of the letters a to z unless CaseSensitive is set; the result is always cut from S itself, so
// it keeps the letter case of S. An empty delimiter (or an empty S) is never found.

#include <string>
#include <string_view>

namespace scrivet::components {

// The part of S before the first occurrence of Delimiter; empty when it does not occur.
std::string TextBefore(std::string_view S, std::string_view Delimiter, bool CaseSensitive = false);

// The part of S after the first occurrence of Delimiter; empty when it does not occur.
std::string TextAfter(std::string_view S, std::string_view Delimiter, bool CaseSensitive = false);

// The part of S after the first StartDelimiter and before the first StopDelimiter that follows
// it; empty unless both occur in that order.
std::string TextBetween(std::string_view S, std::string_view StartDelimiter,
                        std::string_view StopDelimiter, bool CaseSensitive = false);

}  // namespace scrivet::components
