/*
 * Scans the bytes to pick an encoding, then converts them to a QString with that choice.
 */
#include "app/TextDecoding.h"

#include "platform/Utf8.h"
#include "rtf/CodePage.h"

namespace scrivet::rtfview {

TextEncoding EncodingOf(std::string_view bytes) {
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Empty input ends here too, since the loop meets no byte of 0x80 or above.
  if (ascii) return TextEncoding::Ascii;
  return platform::IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  switch (encoding) {
    case TextEncoding::Ascii:
      return QString::fromLatin1(bytes.data(), size);
    case TextEncoding::Utf8:
      return QString::fromUtf8(bytes.data(), size);
    case TextEncoding::Windows1252:
      break;
  }
  std::string utf8;
  // Only a starting size: a byte from 0x80 up can take two or three bytes in UTF-8, so the string
  // may still grow.
  utf8.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) platform::AppendUtf8(utf8, rtf::DecodeWindows1252(static_cast<uint8_t>(c)));
  return QString::fromStdString(utf8);
}

QString DecodeDocumentText(std::string_view bytes) {
  return DecodeText(bytes, EncodingOf(bytes));
}

}  // namespace scrivet::rtfview
