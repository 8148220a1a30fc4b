#pragma once
// Text taken from a unit source goes into an RTF document, where "\", "{" and "}" are control
// characters. Escaping them keeps a comment such as "// {temp}" from unbalancing the
// document's groups or becoming a control word.

#include <string>
#include <string_view>

namespace scrivet::generator {

// "\" becomes "\\", "{" becomes "\{", "}" becomes "\}"; every other byte is copied unchanged.
std::string RtfEscape(std::string_view Text);

}  // namespace scrivet::generator
