#include "cli/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "cli/OutputNames.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace fs = std::filesystem;

namespace {

bool HasExtension(const std::string& name, const std::vector<std::string>& extensions) {
  const std::string ext = platform::LowerCase(platform::paths::ExtractFileExt(name));
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

std::string CannotRead(const std::error_code& ec) {
  return "Cannot read the folder. " + platform::SystemErrorText(ec);
}

// Every matching file below folder and every folder below it that cannot be listed (sorted
// later); the result says whether folder itself could be listed. Links to folders are not
// followed, so a loop cannot catch the walk.
std::error_code Walk(const std::string& folder, const std::vector<std::string>& extensions,
                     std::vector<InputFile>& out) {
  std::vector<platform::FolderEntry> entries;
  if (const std::error_code ec = platform::Files().ListFolder(folder, entries)) return ec;
  const std::string prefix = platform::paths::IncludeTrailingPathDelimiter(folder);
  std::vector<std::string> folders;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind == platform::FolderEntry::Kind::Folder) {
      folders.push_back(prefix + entry.name);
    } else if (HasExtension(entry.name, extensions)) {
      // Not only regular files: a FIFO, a dangling link or a loop of links of that name is an
      // input too, which then fails with the system's reason instead of being left out unsaid.
      out.push_back({prefix + entry.name, {}, true});
    }
  }
  for (const std::string& sub : folders) {
    if (const std::error_code ec = Walk(sub, extensions, out)) {
      out.push_back({sub, CannotRead(ec), true});
    }
  }
  return {};
}

void AddFolder(const std::string& arg, const std::vector<std::string>& extensions,
               std::vector<InputFile>& out) {
  std::vector<InputFile> found;
  if (const std::error_code ec = Walk(arg, extensions, found)) {
    out.push_back({arg, CannotRead(ec)});
    return;
  }
  if (found.empty()) {
    // A folder without units is almost always a wrong argument; say so rather than end quietly.
    std::string patterns;
    for (const std::string& ext : extensions) {
      patterns += (patterns.empty() ? "*" : " or *") + ext;
    }
    out.push_back({arg, "The folder holds no " + patterns + " file."});
    return;
  }
  std::sort(found.begin(), found.end(),
            [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
  for (auto& file : found) out.push_back(std::move(file));
}

}  // namespace

std::vector<InputFile> ExpandInputs(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extensions) {
  std::vector<InputFile> all;
  for (const std::string& arg : args) {
    std::error_code ec;
    const fs::file_status status = fs::status(platform::NativePath(arg), ec);
    if (fs::is_directory(status)) {
      AddFolder(arg, extensions, all);
    } else if (fs::exists(status) || (ec && ec != std::errc::no_such_file_or_directory)) {
      // What cannot be looked at (a loop of links) fails when read, with the system's reason.
      all.push_back({arg, {}});
    } else {
      all.push_back({arg, "No such file or folder."});
    }
  }
  // A file that comes twice is taken once, at its first place; named on the command line
  // anywhere, it counts as named.
  std::vector<InputFile> out;
  std::map<std::string, size_t> seen;
  for (InputFile& file : all) {
    if (!file.error.empty()) {
      out.push_back(std::move(file));
      continue;
    }
    const auto [it, fresh] = seen.emplace(AbsolutePath(file.path), out.size());
    if (fresh) {
      out.push_back(std::move(file));
    } else if (!file.from_folder) {
      out[it->second].from_folder = false;
    }
  }
  return out;
}

}  // namespace scrivet::cli
