#pragma once
// Path rules in one place. On Windows "\" and "/" both separate folders and a drive letter with
// a colon starts an absolute path; on POSIX "/" is the only separator and a colon is an ordinary
// character, so "C:\x" is no absolute path there.

#include <string>
#include <string_view>

namespace scrivet::platform::paths {

#ifdef _WIN32
inline constexpr char kDelimiter = '\\';
#else
inline constexpr char kDelimiter = '/';
#endif

bool IsDelimiter(char c);
// Ends in a delimiter: the text unchanged; otherwise the platform's delimiter is appended (an
// empty text gives the delimiter alone).
std::string IncludeTrailingPathDelimiter(std::string_view folder);

struct SplitName {
  std::string folder;  // without its trailing delimiter, except a root folder ("/", "C:\")
  std::string name;
  bool has_folder = false;
};
// Splits a path into folder and file name at its last delimiter (on Windows also a colon).
SplitName SplitPath(std::string_view path);
std::string ExtractFileName(std::string_view path);
// The extension with its dot ("" when the name has none).
std::string ExtractFileExt(std::string_view path);
// Replaces the extension of the file name (from its last dot on) by ext, or appends ext.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

bool IsAbsolute(std::string_view path);

// A file name that Windows does not take for a device: when the part before the first "." (the
// whole name without one), trailing blanks and dots aside, is CON, PRN, AUX, NUL, COM0-COM9 or
// LPT0-LPT9 in any letter case, "_" goes in front. The same on every platform, so files made
// anywhere can be copied to Windows.
std::string WithoutDeviceName(std::string_view name);

// A folder or file name read from the settings file. Settings files are often shared with
// Windows, so on POSIX a backslash in them means "/".
std::string FromSettings(std::string_view value);

// The folder of the running program, ending in its delimiter.
std::string ProgramFolder();

}  // namespace scrivet::platform::paths
