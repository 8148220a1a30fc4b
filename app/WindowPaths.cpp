#include "app/WindowPaths.h"

#include <cctype>

#include "platform/Paths.h"
#include "platform/Text.h"

std::optional<std::string> OutputFolderFor(std::string_view setting,
                                           const std::string& input_folder) {
  if (setting.empty()) return input_folder;
  if (setting.size() == 1) return std::nullopt;
  const std::string value = platform::paths::FromSettings(setting);
  if (platform::paths::IsAbsolute(value)) return value;
  return JoinFolder(input_folder, value);
}

std::string JoinFolder(std::string_view folder, std::string_view relative) {
  if (folder.empty()) return std::string(relative);
  while (!relative.empty() && platform::paths::IsDelimiter(relative.front())) {
    relative.remove_prefix(1);
  }
  return platform::paths::IncludeTrailingPathDelimiter(folder) + std::string(relative);
}

std::string OutputFileName(std::string_view unit_name) {
  std::string name(unit_name);
  for (char& c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return name + "_gen.rtf";
}

std::optional<std::string> HelpDocumentFor(std::string_view setting,
                                           const std::string& program_folder) {
  const std::string value = platform::Trim(setting);
  if (value.empty()) return std::nullopt;
  if (HasUrlScheme(value)) return value;
  const std::string path = platform::paths::FromSettings(value);
  if (platform::paths::IsAbsolute(path)) return path;
  return JoinFolder(program_folder, path);
}

bool HasUrlScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  size_t i = 1;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                             text[i] == '.' || text[i] == '-')) {
    ++i;
  }
  return i >= 2 && i < text.size() && text[i] == ':';
}
