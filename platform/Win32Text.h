#pragma once
// Text at the edge of the Windows API (Windows builds only).
//
// Paths and messages travel through the system as 8-bit strings. On Windows they are taken as
// UTF-8, which is what the program's own path and the system's messages come back as; a byte
// that is not part of valid UTF-8 is read in the ANSI code page instead. So a path that the
// command line hands over in the ANSI code page, or a folder name from a settings file written
// by an older Windows program, still names the right file, also when it has been joined to a
// UTF-8 folder such as the program's own.

#include <string>
#include <string_view>

namespace scrivet::platform::win32 {

// UTF-8 sequences as UTF-8; runs of other bytes in the ANSI code page (a lead byte of a
// double-byte code page takes its trail byte along).
std::wstring ToWide(std::string_view text);
// UTF-8.
std::string FromWide(std::wstring_view text);

}  // namespace scrivet::platform::win32
