/*
 * Turns a help setting into what is to be opened, testing in turn for an empty value, an address,
 * an absolute path and a relative one.
 */
#include "app/WindowPaths.h"

#include <cctype>

#include "generator/OutputNames.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::app {

std::optional<std::string> HelpDocumentFor(std::string_view setting,
                                           const std::string& program_folder) {
  const std::string value = platform::Trim(setting);
  if (value.empty()) return std::nullopt;
  // Tested before the path conversion, so an address skips it.
  if (HasUrlScheme(value)) return value;
  const std::string path = platform::paths::FromSettings(value);
  if (platform::paths::IsAbsolute(path)) return path;
  return generator::JoinFolder(program_folder, path);
}

bool HasUrlScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  size_t i = 1;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                             text[i] == '.' || text[i] == '-')) {
    ++i;
  }
  // Here i is the scheme's length: "http:" stops at 4 and passes, "C:" stops at 1 and fails.
  return i >= 2 && i < text.size() && text[i] == ':';
}

}  // namespace scrivet::app
