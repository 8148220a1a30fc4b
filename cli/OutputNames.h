#pragma once
// Paths of the command-line tool's inputs and outputs. The folder and name rules themselves are
// the window's too (generator/OutputNames.h).

#include <string>
#include <string_view>
#include <system_error>

#include "generator/OutputNames.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

namespace scrivet::cli {

using generator::BareFileName;
using generator::DocumentFileName;
using generator::ProjectFileName;

// The [Output] directory rule for a unit in unit_folder; a value of one character, which keeps
// the window's folder where it was, means the unit's folder here.
std::string OutputFolderFor(std::string_view setting, const std::string& unit_folder);

// The folder part and the absolute, normalised form of a path.
std::string FolderOf(const std::string& path);
std::string AbsolutePath(const std::string& path);

// Joins a folder and a name with exactly one separator.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  return generator::JoinFolder(folder, name);
}

// A relative path written with "/" (a site's paths) spelled with the platform's separator.
inline std::string WithNativeSeparators(std::string path) {
  for (char& c : path) {
    if (c == '/') c = platform::paths::kDelimiter;
  }
  return path;
}

// The failure to create an output folder.
platform::InOutError CannotCreateFolder(const std::string& folder, std::error_code ec);

// Creates folder and the folders above it. Workers may create one folder at the same time: a
// second try sees the other's folder. Throws CannotCreateFolder.
void CreateOutputFolder(const std::string& folder);

}  // namespace scrivet::cli
