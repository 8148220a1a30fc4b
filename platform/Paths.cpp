/*
 * Takes paths apart and rebuilds them as text; only ProgramFolder asks the file system layer for
 * anything. Splitting and extension lookup share one search for the last boundary, so they agree
 * on where the file name starts. On Windows a colon is a boundary too, though IsDelimiter rejects
 * it.
 */
#include "platform/Paths.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace scrivet::platform::paths {
namespace {

// Position of the last character that ends the folder part, or npos.
size_t LastNameBoundary(std::string_view path) {
#ifdef _WIN32
  return path.find_last_of("\\/:");
#else
  return path.find_last_of('/');
#endif
}

}  // namespace

bool IsDelimiter(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

std::string IncludeTrailingPathDelimiter(std::string_view folder) {
  std::string out(folder);
  // The empty test comes first because back() on an empty string is undefined.
  if (out.empty() || !IsDelimiter(out.back())) out += kDelimiter;
  return out;
}

SplitName SplitPath(std::string_view path) {
  SplitName split;
  const size_t boundary = LastNameBoundary(path);
  if (boundary == std::string_view::npos) {
    split.name = std::string(path);
    return split;
  }
  split.name = std::string(path.substr(boundary + 1));
  split.has_folder = true;
#ifdef _WIN32
  // A root keeps its boundary character: "C:\a.txt" has boundary 2 and gives "C:\", while
  // "C:a.txt" gives "C:".
  const bool root = boundary == 0 || (boundary == 2 && path[1] == ':') || path[boundary] == ':';
#else
  const bool root = boundary == 0;
#endif
  split.folder = std::string(path.substr(0, root ? boundary + 1 : boundary));
  return split;
}

std::string ExtractFileName(std::string_view path) {
  return SplitPath(path).name;
}

std::string ExtractFileExt(std::string_view path) {
  const size_t boundary = LastNameBoundary(path);
  const size_t dot = path.find_last_of('.');
  // A dot before the boundary belongs to a folder: "a.b/c" has dot 1 and boundary 3, so no
  // extension.
  if (dot == std::string_view::npos || (boundary != std::string_view::npos && dot < boundary)) {
    return {};
  }
  return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  // The extension is always a suffix, so its length tells how much to keep; with none, the whole
  // path stays.
  const size_t keep = path.size() - ExtractFileExt(path).size();
  std::string out(path.substr(0, keep));
  out += ext;
  return out;
}

bool IsAbsolute(std::string_view path) {
#ifdef _WIN32
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && IsDelimiter(path[0]));
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string WithoutDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.remove_suffix(1);
  const std::string upper = UpperCase(stem);
  const bool plain = upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL";
  // The length test guards upper[3] and lets "COM10" through unchanged.
  const bool numbered = upper.size() == 4 &&
                        (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
                        upper[3] <= '9';
  return (plain || numbered ? "_" : "") + std::string(name);
}

std::string FromSettings(std::string_view value) {
  std::string out(value);
#ifndef _WIN32
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
#endif
  return out;
}

std::string ProgramFolder() {
  const SplitName split = SplitPath(Files().ProgramPath());
  // An empty program path yields the delimiter alone.
  return IncludeTrailingPathDelimiter(split.folder);
}

}  // namespace scrivet::platform::paths
