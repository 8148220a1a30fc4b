#include "cli/OutputNames.h"

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"

namespace scrivet::cli {

std::string OutputFolderFor(std::string_view setting, const std::string& unit_folder) {
  return generator::OutputFolderFor(setting, unit_folder).value_or(unit_folder);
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

platform::InOutError CannotCreateFolder(const std::string& folder, std::error_code ec) {
  return platform::InOutError(
      "Cannot create the folder \"" + folder + "\". " + platform::SystemErrorText(ec), ec.value());
}

void CreateOutputFolder(const std::string& folder) {
  std::error_code ec = platform::Files().CreateFolders(folder);
  if (ec) ec = platform::Files().CreateFolders(folder);
  if (ec) throw CannotCreateFolder(folder, ec);
}

}  // namespace scrivet::cli
