/*
 * Converts between the program's 8-bit strings and UTF-16. On the way in, only runs that are not
 * valid UTF-8 pass through the ANSI code page; on the way out, the result is UTF-8 throughout.
 */
#include "platform/Win32Text.h"

#include "platform/WindowsApi.h"

#include "platform/Utf8.h"

namespace scrivet::platform::win32 {
namespace {

unsigned char Byte(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

void AppendUtf16(std::wstring& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<wchar_t>(code);
    return;
  }
  // A surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
  code -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (code >> 10));
  out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

void AppendAnsi(std::wstring& out, std::string_view run) {
  if (run.empty()) return;
  const int size = static_cast<int>(run.size());
  // The first call only measures; a run that cannot be converted adds nothing.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, run.data(), size, nullptr, 0);
  if (n <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  ::MultiByteToWideChar(CP_ACP, 0, run.data(), size, out.data() + at, n);
}

}  // namespace

std::wstring ToWide(std::string_view text) {
  std::wstring out;
  // Enough for UTF-8, where no character needs more UTF-16 units than bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    if (Byte(text, i) < 0x80) {
      out += static_cast<wchar_t>(Byte(text, i++));
    } else if (const size_t length = DecodeUtf8(text, i, code); length > 0) {
      AppendUtf16(out, code);
      i += length;
    } else {
      const size_t start = i;
      // Decoding has just failed at i, so the loop advances at least once.
      while (i < text.size() && Byte(text, i) >= 0x80 && DecodeUtf8(text, i, code) == 0) {
        // A trail byte can lie in the ASCII range, so it is stepped over with its lead byte.
        i += (::IsDBCSLeadByteEx(CP_ACP, Byte(text, i)) && i + 1 < text.size()) ? 2 : 1;
      }
      AppendAnsi(out, text.substr(start, i - start));
    }
  }
  return out;
}

std::string FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace scrivet::platform::win32
