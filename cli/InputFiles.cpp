#include "cli/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/NativePath.h"
#include "platform/Text.h"

namespace scrivet::cli {
namespace fs = std::filesystem;

namespace {

bool HasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
  const std::string ext = platform::LowerCase(path.extension().string());
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

void AddFolder(const std::string& arg, const std::vector<std::string>& extensions,
               std::vector<InputFile>& out) {
  std::vector<std::string> found;
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  fs::recursive_directory_iterator it(platform::NativePath(arg), options, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && HasExtension(it->path(), extensions)) {
      found.push_back(it->path().string());
    }
  }
  if (ec) {
    out.push_back({arg, "Cannot read the folder. " + ec.message() + "."});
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
  std::sort(found.begin(), found.end());
  for (auto& path : found) out.push_back({std::move(path), {}});
}

}  // namespace

std::vector<InputFile> ExpandInputs(const std::vector<std::string>& args,
                                    const std::vector<std::string>& extensions) {
  std::vector<InputFile> out;
  for (const std::string& arg : args) {
    std::error_code ec;
    const fs::file_status status = fs::status(platform::NativePath(arg), ec);
    if (fs::is_directory(status)) {
      AddFolder(arg, extensions, out);
    } else if (fs::exists(status)) {
      out.push_back({arg, {}});
    } else {
      out.push_back({arg, "No such file or folder."});
    }
  }
  return out;
}

}  // namespace scrivet::cli
