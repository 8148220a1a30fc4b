#pragma once
// Where a generated document goes and what it is called. The window and the command-line tool
// follow the same rules, so a unit's document lands in the same place whichever of them made it.
// Values from the settings file may be written with Windows backslashes; on POSIX those mean "/".

#include <optional>
#include <string>
#include <string_view>

namespace scrivet::generator {

// The text as a bare file name, the same on every platform: each byte below 32, 127 and each
// of / \ : * ? " < > | becomes "_", so a unit line can never send the output elsewhere.
std::string BareFileName(std::string_view name);

// "<UnitName>_gen.rtf" and "<UnitName>_gen.hpj" as bare file names. A unit name that is no
// valid UTF-8 (an ANSI unit) is read as Windows-1252 on POSIX; a unit named like a Windows
// device gets "_" in front (platform::paths::WithoutDeviceName).
std::string DocumentFileName(std::string_view unit_name);
std::string ProjectFileName(std::string_view unit_name);

// The output folder for the [Output] directory value `setting` when the unit's folder is
// `input_folder`: empty means the input folder, an absolute value is used as written, any other
// value is joined to the input folder. Nothing when a value of one character keeps the output
// folder where it was.
std::optional<std::string> OutputFolderFor(std::string_view setting,
                                           const std::string& input_folder);

// folder and relative joined with exactly one separator; an empty folder gives relative as it
// stands (a separator in front would make it a path from the root).
std::string JoinFolder(std::string_view folder, std::string_view relative);

}  // namespace scrivet::generator
