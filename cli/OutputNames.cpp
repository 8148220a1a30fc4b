#include "cli/OutputNames.h"

#include <filesystem>

#include "platform/NativePath.h"
#include "platform/Paths.h"

namespace cli {

std::string BareFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return out;
}

std::string DocumentFileName(std::string_view unit_name) {
  return BareFileName(unit_name) + "_gen.rtf";
}

std::string ProjectFileName(std::string_view unit_name) {
  return BareFileName(unit_name) + "_gen.hpj";
}

std::string OutputFolderFor(std::string_view setting, const std::string& unit_folder) {
  if (setting.size() <= 1) return unit_folder;
  const std::string value = platform::paths::FromSettings(setting);
  if (platform::paths::IsAbsolute(value)) return value;
  return JoinPath(unit_folder, value);
}

std::string FolderOf(const std::string& path) {
  return platform::paths::SplitPath(path).folder;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(platform::NativePath(path), ec);
  if (ec) p = platform::NativePath(path);
  return p.lexically_normal().string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string_view rest(name);
  while (!rest.empty() && platform::paths::IsDelimiter(rest.front())) rest.remove_prefix(1);
  return platform::paths::IncludeTrailingPathDelimiter(folder) + std::string(rest);
}

}  // namespace cli
