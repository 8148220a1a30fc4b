#include "generator/OutputNames.h"

#include "platform/CodePages.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"

namespace scrivet::generator {
namespace {

// The unit's name as file name text. A name that is no valid UTF-8 was written in the ANSI
// code page; on POSIX, where file names are UTF-8, it is read as Windows-1252 (a byte that
// code page lacks becomes "_"), so the file name shows the name as written. On Windows the file
// functions read such bytes in the ANSI code page themselves.
std::string NameText(std::string_view name) {
#ifdef _WIN32
  return std::string(name);
#else
  if (platform::IsValidUtf8(name)) return std::string(name);
  platform::CodePageConverter windows1252(1252);
  std::string out;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else if (!windows1252.Known() || windows1252.Decode(std::string_view(&c, 1), out) !=
                                           platform::CodePageConverter::Result::Ok) {
      out += '_';
    }
  }
  return out;
#endif
}

}  // namespace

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
  return platform::paths::WithoutDeviceName(BareFileName(NameText(unit_name))) + "_gen.rtf";
}

std::string ProjectFileName(std::string_view unit_name) {
  return platform::paths::WithoutDeviceName(BareFileName(NameText(unit_name))) + "_gen.hpj";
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
