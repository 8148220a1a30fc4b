#pragma once
// The folder and file rules of the window: where the generated document goes, what it is
// called, and what the help commands open. Values from the settings file may be written with
// Windows backslashes; on POSIX those mean "/".

#include <optional>
#include <string>
#include <string_view>

// The output folder for the [Output] directory value `setting` when the input folder is
// `input_folder`; nothing when the output folder stays as it was (a value of one character).
// Empty: the input folder. Absolute: as written. Otherwise relative to the input folder.
std::optional<std::string> OutputFolderFor(std::string_view setting,
                                           const std::string& input_folder);

// folder and relative joined with exactly one separator; an empty folder gives relative as it
// stands.
std::string JoinFolder(std::string_view folder, std::string_view relative);

// The output file's name for a unit: the name followed by "_gen.rtf", with each byte below 32,
// 127 and each of / \ : * ? " < > | replaced by "_" (the rule of scrivet-gen), so a unit line
// can never send the output into another folder.
std::string OutputFileName(std::string_view unit_name);

// Whether text starts with an address scheme ("http:", "mailto:"...). A single letter before
// the colon is a drive, not a scheme.
bool HasUrlScheme(std::string_view text);

// What a help command hands to the desktop for the settings value: an address with a scheme as
// it stands, an absolute path as it stands, a relative path joined to the program's folder,
// nothing for an empty value.
std::optional<std::string> HelpDocumentFor(std::string_view setting,
                                           const std::string& program_folder);
