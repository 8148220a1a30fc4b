#include "generator/OutputNames.h"

#include "platform/Paths.h"

namespace scrivet::generator {

std::string BareFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return out;
}

std::string DocumentFileName(std::string_view unit_name) {
  return platform::paths::WithoutDeviceName(BareFileName(unit_name)) + "_gen.rtf";
}

std::string ProjectFileName(std::string_view unit_name) {
  return platform::paths::WithoutDeviceName(BareFileName(unit_name)) + "_gen.hpj";
}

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

}  // namespace scrivet::generator
