/*
 * Turns a few bytes of a Windows code page into UTF-8, through the Windows API or iconv as chosen
 * at compile time. The constructor settles once whether the system knows the page; if it does not,
 * Decode answers Invalid from then on. On POSIX the descriptor opened there serves each later
 * Decode, so Convert must return it to its initial state, and two threads must not share one
 * converter.
 */
#include "platform/CodePages.h"

#include "platform/Utf8.h"

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace scrivet::platform {

#ifdef _WIN32

CodePageConverter::CodePageConverter(int code_page) : code_page_(code_page) {
  known_ = code_page > 0 && ::IsValidCodePage(static_cast<UINT>(code_page)) != 0;
}

CodePageConverter::~CodePageConverter() = default;

CodePageConverter::Result CodePageConverter::Decode(std::string_view bytes, std::string& out) {
  // MultiByteToWideChar fails on a length of 0, so empty input is answered here.
  if (!known_ || bytes.empty()) return known_ ? Result::Ok : Result::Invalid;
  const auto page = static_cast<UINT>(code_page_);
  const auto last = static_cast<BYTE>(bytes.back());
  // Asked before converting, because a failed conversion would not tell half a character from an
  // undefined one: 0x81 alone in code page 932 is a lead byte.
  if (bytes.size() == 1 && ::IsDBCSLeadByteEx(page, last)) return Result::Incomplete;
  wchar_t wide[8];
  const int n = ::MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), wide, 8);
  if (n <= 0) return Result::Invalid;
  for (int i = 0; i < n; ++i) {
    char32_t c = static_cast<char16_t>(wide[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
    }
    AppendUtf8(out, c);
  }
  return Result::Ok;
}

#else

namespace {

// iconv's name of a Windows code page.
std::string IconvName(int code_page) {
  switch (code_page) {
    case 10000:
      return "MACINTOSH";
    case 65001:
      return "UTF-8";
    default:
      return "CP" + std::to_string(code_page);
  }
}

iconv_t Descriptor(void* handle) {
  return static_cast<iconv_t>(handle);
}

// Converts in one call; false, and cd reset, when iconv stops early.
bool Convert(iconv_t cd, std::string_view in, std::string& out, int& error) {
  char buffer[64];
  auto* in_ptr = const_cast<char*>(in.data());
  size_t in_left = in.size();
  char* out_ptr = buffer;
  size_t out_left = sizeof buffer;
  // The second call, without input, writes out what iconv may still hold back.
  const bool ok = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
                  ::iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<size_t>(-1);
  // Saved before the reset below, which may change errno.
  error = ok ? 0 : errno;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (ok) out.append(buffer, static_cast<size_t>(out_ptr - buffer));
  return ok;
}

bool Opened(iconv_t cd) {
  return cd != reinterpret_cast<iconv_t>(-1);
}

}  // namespace

CodePageConverter::CodePageConverter(int code_page) : code_page_(code_page) {
  if (code_page <= 0) return;
  iconv_t cd = ::iconv_open("UTF-8", IconvName(code_page).c_str());
  if (!Opened(cd)) return;
  to_utf8_ = cd;
  known_ = true;
}

CodePageConverter::~CodePageConverter() {
  if (to_utf8_ != nullptr) ::iconv_close(Descriptor(to_utf8_));
}

CodePageConverter::Result CodePageConverter::Decode(std::string_view bytes, std::string& out) {
  if (!known_) return Result::Invalid;
  // Sixteen bytes that each became a four-byte UTF-8 character would just fill Convert's 64-byte
  // buffer.
  if (bytes.size() > 16) return Result::Invalid;
  int error = 0;
  std::string utf8;
  if (Convert(Descriptor(to_utf8_), bytes, utf8, error)) {
    out += utf8;
    return Result::Ok;
  }
  // EINVAL is iconv's sign for input that ends inside a character.
  return error == EINVAL ? Result::Incomplete : Result::Invalid;
}

#endif

}  // namespace scrivet::platform
