#pragma once
// Where a generated document goes and what it is called; the window follows the same rules.

#include <string>
#include <string_view>

namespace cli {

// The text as a bare file name, the same on every platform: each byte below 32, 127 and each
// of / \ : * ? " < > | becomes "_", so a unit line can never send the output elsewhere.
std::string BareFileName(std::string_view name);

// "<UnitName>_gen.rtf" and "<UnitName>_gen.hpj" as bare file names.
std::string DocumentFileName(std::string_view unit_name);
std::string ProjectFileName(std::string_view unit_name);

// The [Output] directory rule for a unit in unit_folder: empty or one character = the unit's
// folder; backslashes are read as "/" on POSIX; an absolute value is used as written; any
// other value is joined to the unit's folder with exactly one separator.
std::string OutputFolderFor(std::string_view setting, const std::string& unit_folder);

// The folder part and the absolute, normalised form of a path.
std::string FolderOf(const std::string& path);
std::string AbsolutePath(const std::string& path);

// Joins a folder and a name with exactly one separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace cli
