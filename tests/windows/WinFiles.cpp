/*
 * Thin wrappers over the Windows calls, which take UTF-8 paths through ToWide except where a
 * UTF-16 name is given directly.
 */
#include "WinFiles.h"

#include "platform/Win32Text.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace scrivet::win_test {

unsigned long Attributes(const std::string& path) {
  return ::GetFileAttributesW(platform::win32::ToWide(path).c_str());
}

bool SetAttributes(const std::string& path, unsigned long attributes) {
  return ::SetFileAttributesW(platform::win32::ToWide(path).c_str(), attributes) != 0;
}

void MakeReadOnly(const std::string& path) {
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is removed before another attribute is
  // added.
  SetAttributes(path, (Attributes(path) & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY);
}

unsigned GetAnsiCodePage() {
  return ::GetACP();
}

std::wstring FromAnsi(const std::string& bytes) {
  std::wstring out(bytes.size() * 2 + 1, L'\0');
  const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      out.data(), static_cast<int>(out.size()));
  // Cuts the buffer to the units written; empty or failed input gives an empty string.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

bool WideFileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A missing file is tested for first, as INVALID_FILE_ATTRIBUTES has every bit set.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace scrivet::win_test
