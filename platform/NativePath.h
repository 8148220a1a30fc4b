#pragma once
// Paths for std::filesystem that name the same files as the file functions.
//
// On Windows std::filesystem would read a std::string in the C runtime's default locale, which
// is neither UTF-8 nor the ANSI code page; NativePath converts it as the file functions do
// (platform/Win32Text.h). Its string() is UTF-8 again. Elsewhere the bytes pass unchanged.

#include <filesystem>
#include <string_view>

namespace scrivet::platform {

std::filesystem::path NativePath(std::string_view path);

}  // namespace scrivet::platform
