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

namespace {

// An absolute path with no empty, "." or ".." part is its own normal form: the usual case of
// a path found by walking a folder, which is then taken as it is instead of part by part.
[[maybe_unused]] bool AbsoluteAndNormal(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  for (size_t start = 1; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
#ifndef _WIN32
  if (AbsoluteAndNormal(path)) return path;
#endif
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
