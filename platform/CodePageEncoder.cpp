#include "platform/CodePageEncoder.h"

#include <string>

#include "platform/CodePages.h"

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

CodePageEncoder::CodePageEncoder(unsigned code_page) : code_page_(code_page) {
  if (code_page_ == 1252) return;
  converter_ = std::make_unique<CodePageConverter>(static_cast<int>(code_page_));
  if (!converter_->Known()) converter_.reset();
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
    const std::string bytes = converter_->Encode(character);
    if (bytes.size() == 1) it->second = static_cast<unsigned char>(bytes[0]);
  }
  if (it->second < 0) return std::nullopt;
  return static_cast<unsigned char>(it->second);
}

}  // namespace scrivet::platform
