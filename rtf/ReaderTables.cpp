// The font table (\fonttbl: numbers, families, names) and the colour table (\colortbl).

#include <algorithm>

#include "rtf/ReaderState.h"

namespace scrivet::rtf::detail {

// A ";" ends an entry in both tables. In \colortbl;\red255; the first ";" stores an automatic
// colour, the second a colour with red 255 that is not automatic. Font names go through the
// decoder, as a character may take two bytes.
void Reader::TableText(std::string_view text) {
  if (state_.destination == Destination::ColourTable) {
    for (char c : text) {
      if (c != ';') continue;
      doc_.colours.push_back(colour_);
      colour_ = Colour{};
      colour_.automatic = true;
    }
    return;
  }
  for (char c : text) {
    if (c == ';') {
      FinishFont();
    } else {
      decoder_.Decode(static_cast<uint8_t>(c), font_.name);
    }
  }
}

void Reader::FontTableWord(Word word, const Token& t) {
  if (word == Word::f) {
    // Stores the font before this one if no ";" ended it.
    FinishFont();
    font_ = Font{};
    font_.number = t.param;
    font_open_ = true;
    return;
  }
  std::string_view family = FontFamily(word);
  if (!family.empty()) font_.family = std::string(family);
}

void Reader::ColourTableWord(Word word, const Token& t) {
  auto value = static_cast<uint8_t>(std::clamp(t.param, 0, 255));
  switch (word) {
    case Word::red:
      colour_.red = value;
      break;
    case Word::green:
      colour_.green = value;
      break;
    case Word::blue:
      colour_.blue = value;
      break;
    default:
      return;
  }
  // Reached only after \red, \green or \blue, so an entry without them stays automatic.
  colour_.automatic = false;
}

// Runs at ";", at the next \f and at a group's end; font_open_ keeps a font from being stored
// twice.
void Reader::FinishFont() {
  if (!font_open_) return;
  decoder_.Flush(font_.name);
  size_t end = font_.name.find_last_not_of(' ');
  font_.name.erase(end == std::string::npos ? 0 : end + 1);
  font_.name.erase(0, font_.name.find_first_not_of(' '));
  doc_.fonts.push_back(std::move(font_));
  font_ = Font{};
  font_open_ = false;
}

}  // namespace scrivet::rtf::detail
