#pragma once
// Windows file attributes for the Windows-only tests, without <windows.h> in the tests
// themselves (its DeleteFile and MessageBox macros would rename the seam's members).

#include <string>

namespace scrivet::win_test {

// The FILE_ATTRIBUTE_* values of the Windows API.
inline constexpr unsigned long kReadOnly = 0x01;
inline constexpr unsigned long kHidden = 0x02;
inline constexpr unsigned long kArchive = 0x20;
inline constexpr unsigned long kNormal = 0x80;
inline constexpr unsigned long kInvalid = 0xFFFFFFFF;

// GetFileAttributesW / SetFileAttributesW on a path converted as the platform layer does.
unsigned long Attributes(const std::string& path);
bool SetAttributes(const std::string& path, unsigned long attributes);
void MakeReadOnly(const std::string& path);

// The system's ANSI code page, and text converted from it.
unsigned GetAnsiCodePage();
std::wstring FromAnsi(const std::string& bytes);

// Whether a file exists under the given UTF-16 name.
bool WideFileExists(const std::wstring& path);

}  // namespace scrivet::win_test
