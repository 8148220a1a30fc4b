#include "platform/CodePageEncoder.h"

#include <string>

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <iconv.h>
#endif

namespace scrivet::platform {
namespace {

// The characters that Windows-1252 places at 0x80 to 0x9F; 0 where it places none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<unsigned char> Windows1252(char32_t character) {
  if (character >= 0xA0 && character <= 0xFF) return static_cast<unsigned char>(character);
  for (unsigned i = 0; i < 32; ++i) {
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == character) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace

#ifdef _WIN32

class CodePageEncoder::Converter {
 public:
  explicit Converter(unsigned code_page) : code_page_(code_page) {}
  bool Known() const { return IsValidCodePage(code_page_) != 0; }

  std::optional<unsigned char> Convert(char32_t character) const {
    wchar_t wide[2];
    int length = 1;
    if (character >= 0x10000) {
      wide[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
      wide[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
      length = 2;
    } else {
      wide[0] = static_cast<wchar_t>(character);
    }
    char bytes[8];
    BOOL defaulted = FALSE;
    const int written = WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, wide, length, bytes,
                                            sizeof bytes, nullptr, &defaulted);
    if (written != 1 || defaulted) return std::nullopt;
    return static_cast<unsigned char>(bytes[0]);
  }

 private:
  unsigned code_page_;
};

#else

class CodePageEncoder::Converter {
 public:
  explicit Converter(unsigned code_page) {
    const std::string number = std::to_string(code_page);
    for (const std::string& name : {"CP" + number, "WINDOWS-" + number}) {
      handle_ = iconv_open(name.c_str(), "UTF-32LE");
      if (handle_ != kNone) break;
    }
  }
  ~Converter() {
    if (handle_ != kNone) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Known() const { return handle_ != kNone; }

  std::optional<unsigned char> Convert(char32_t character) const {
    char in[4] = {static_cast<char>(character & 0xFF), static_cast<char>((character >> 8) & 0xFF),
                  static_cast<char>((character >> 16) & 0xFF),
                  static_cast<char>((character >> 24) & 0xFF)};
    char out[16];
    char* in_at = in;
    char* out_at = out;
    size_t in_left = sizeof in;
    size_t out_left = sizeof out;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh state for every character
    const size_t irreversible = iconv(handle_, &in_at, &in_left, &out_at, &out_left);
    // Failure is (size_t)-1; a positive count means the character was approximated.
    if (irreversible != 0) return std::nullopt;
    // A stateful code page may add a shift back to its initial state.
    iconv(handle_, nullptr, nullptr, &out_at, &out_left);
    if (out_at - out != 1) return std::nullopt;
    return static_cast<unsigned char>(out[0]);
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_ = kNone;
};

#endif

CodePageEncoder::CodePageEncoder(unsigned code_page) : code_page_(code_page) {
  if (code_page_ == 1252) return;
  converter_ = std::make_unique<Converter>(code_page_);
  if (!converter_->Known()) converter_.reset();
  decoder_ = std::make_unique<CodePageConverter>(static_cast<int>(code_page_));
}

CodePageEncoder::~CodePageEncoder() = default;

std::optional<unsigned char> CodePageEncoder::Encode(char32_t character) {
  if (code_page_ == 1252) return Windows1252(character);
  if (!converter_) return std::nullopt;
  return Convert(character);
}

std::optional<unsigned char> CodePageEncoder::Convert(char32_t character) {
  const auto [it, added] = known_.try_emplace(character, -1);
  if (added) {
    const auto byte = converter_->Convert(character);
    if (byte && ReadsBackAs(*byte, character)) it->second = *byte;
  }
  if (it->second < 0) return std::nullopt;
  return static_cast<unsigned char>(it->second);
}

// Some system tables map a character one way only: iconv writes the yen sign as 0x5C under
// code page 932, whose 0x5C reads back as a backslash. Such a byte would change the text, so a
// character counts as held only when its byte reads back as the character itself.
bool CodePageEncoder::ReadsBackAs(unsigned char byte, char32_t character) {
  std::string decoded;
  const char bytes[1] = {static_cast<char>(byte)};
  if (decoder_->Decode(std::string_view(bytes, 1), decoded) != CodePageConverter::Result::Ok) {
    return false;
  }
  std::string expected;
  AppendUtf8(expected, character);
  return decoded == expected;
}

}  // namespace scrivet::platform
