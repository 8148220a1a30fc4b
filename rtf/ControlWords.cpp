/*
 * Translates the name of a control word into a Word, and a Word into what it stands for: a font
 * family, a code page or a character. Names are found in a hash table that is complete before the
 * program runs and is not changed afterwards, so look-ups share no changing state. The test for
 * destinations rests on the order of the enumerators in the header, not on a list here.
 */
#include "rtf/ControlWords.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace scrivet::rtf {

namespace {

// An open-addressing table of the known words, written by hand because looking a word up in
// std::unordered_map (its hashing and buckets) was a large share of reading time: every token
// of a document that is a control word is looked up.
class WordTable {
 public:
  // Collisions move on to the next free slot, wrapping from 511 to 0. A name must not be empty,
  // since an empty name marks a free slot, and a name listed twice would take two slots, of which
  // Find reaches only the first.
  constexpr WordTable(std::initializer_list<std::pair<std::string_view, Word>> words) {
    for (const auto& [name, word] : words) {
      const uint64_t key = Key(name);
      size_t i = Slot(key);
      while (!slots_[i].name.empty()) i = (i + 1) % kSlots;
      // Only a view of the name is stored; the string literals in the list live as long as the
      // program.
      slots_[i] = {key, name, word};
    }
  }

  // The first free slot ends the search: a word that was entered would have been put there at the
  // latest. The loop relies on the table never being full.
  Word Find(std::string_view name) const {
    const uint64_t key = Key(name);
    for (size_t i = Slot(key);; i = (i + 1) % kSlots) {
      const Entry& entry = slots_[i];
      if (entry.name.empty()) return Word::unknown;
      // The lengths must be compared before SameTail, which reads b at the indexes of a.
      if (entry.key == key && entry.name.size() == name.size() && SameTail(entry.name, name)) {
        return entry.word;
      }
    }
  }

 private:
  // More than 128 words would break this ratio; a larger table needs a different shift in Slot as
  // well.
  static constexpr size_t kSlots = 512;  // a power of two, at least four times the words
  static constexpr size_t kKeyLength = 8;

  // The first eight letters packed into one number, so that most words (and most probes of
  // other words) are told apart by one comparison instead of a comparison of bytes.
  static constexpr uint64_t Key(std::string_view name) {
    uint64_t key = 0;
    const size_t n = name.size() < kKeyLength ? name.size() : kKeyLength;
    // "li" gives 0x696C: 'l' (0x6C) in the lowest byte, 'i' (0x69) in the next. The cast to
    // uint8_t keeps a byte above 127 from being sign-extended over the higher bytes.
    for (size_t i = 0; i < n; ++i) key |= uint64_t{static_cast<uint8_t>(name[i])} << (8 * i);
    return key;
  }

  static constexpr size_t Slot(uint64_t key) {
    // Shifting by 55 leaves the top 9 bits of the product, 0 to 511, which is exactly the range of
    // kSlots. With 1024 slots the shift would have to be 54, or no search would start in the upper
    // half.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 55) % kSlots;
  }

  // The letters after the first eight (names of the same key and length).
  static bool SameTail(std::string_view a, std::string_view b) {
    // For names of up to eight letters the loop does not run: equal keys and lengths have already
    // proved them equal.
    for (size_t i = kKeyLength; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // The unpacked key alone cannot mark a free slot; the empty name does.
  struct Entry {
    uint64_t key = 0;
    std::string_view name;
    Word word = Word::unknown;
  };
  std::array<Entry, kSlots> slots_{};
};

// Built by the compiler: no guard of a function-local static on every look-up.
constexpr WordTable kTable = {
    {"par", Word::par},
    {"sect", Word::sect},
    {"row", Word::row},
    {"page", Word::page},
    {"line", Word::line},
    {"tab", Word::tab},
    {"cell", Word::cell},
    {"u", Word::u},
    {"uc", Word::uc},
    {"ansi", Word::ansi},
    {"ansicpg", Word::ansicpg},
    {"mac", Word::mac},
    {"pc", Word::pc},
    {"pca", Word::pca},
    {"deff", Word::deff},
    {"fonttbl", Word::fonttbl},
    {"colortbl", Word::colortbl},
    {"red", Word::red},
    {"green", Word::green},
    {"blue", Word::blue},
    {"fnil", Word::fnil},
    {"froman", Word::froman},
    {"fswiss", Word::fswiss},
    {"fmodern", Word::fmodern},
    {"fscript", Word::fscript},
    {"fdecor", Word::fdecor},
    {"ftech", Word::ftech},
    {"fbidi", Word::fbidi},
    {"plain", Word::plain},
    {"b", Word::b},
    {"i", Word::i},
    {"ul", Word::ul},
    {"uldb", Word::uldb},
    {"uld", Word::uld},
    {"ulnone", Word::ulnone},
    {"strike", Word::strike},
    {"striked", Word::striked},
    {"v", Word::v},
    {"f", Word::f},
    {"fs", Word::fs},
    {"cf", Word::cf},
    {"super", Word::super},
    {"sub", Word::sub},
    {"nosupersub", Word::nosupersub},
    {"up", Word::up},
    {"dn", Word::dn},
    {"pard", Word::pard},
    {"li", Word::li},
    {"fi", Word::fi},
    {"ri", Word::ri},
    {"sb", Word::sb},
    {"sa", Word::sa},
    {"tx", Word::tx},
    {"ql", Word::ql},
    {"qc", Word::qc},
    {"qr", Word::qr},
    {"qj", Word::qj},
    {"keepn", Word::keepn},
    {"footnote", Word::footnote},
    {"emdash", Word::emdash},
    {"endash", Word::endash},
    {"lquote", Word::lquote},
    {"rquote", Word::rquote},
    {"ldblquote", Word::ldblquote},
    {"rdblquote", Word::rdblquote},
    {"bullet", Word::bullet},
    {"emspace", Word::emspace},
    {"enspace", Word::enspace},
    {"stylesheet", Word::stylesheet},
    {"info", Word::info},
    {"pict", Word::pict},
    {"object", Word::object},
    {"objdata", Word::objdata},
    {"header", Word::header},
    {"headerl", Word::headerl},
    {"headerr", Word::headerr},
    {"headerf", Word::headerf},
    {"footer", Word::footer},
    {"footerl", Word::footerl},
    {"footerr", Word::footerr},
    {"footerf", Word::footerf},
    {"listtable", Word::listtable},
    {"listoverridetable", Word::listoverridetable},
    {"revtbl", Word::revtbl},
    {"rsidtbl", Word::rsidtbl},
    {"filetbl", Word::filetbl},
    {"xmlnstbl", Word::xmlnstbl},
    {"themedata", Word::themedata},
    {"colorschememapping", Word::colorschememapping},
    {"datastore", Word::datastore},
    {"latentstyles", Word::latentstyles},
    {"fldinst", Word::fldinst},
    {"pntxta", Word::pntxta},
    {"pntxtb", Word::pntxtb},
    {"falt", Word::falt},
    {"panose", Word::panose},
    {"xe", Word::xe},
    {"tc", Word::tc},
    {"txe", Word::txe},
    {"bkmkstart", Word::bkmkstart},
    {"bkmkend", Word::bkmkend},
    {"generator", Word::generator},
};

}  // namespace

// The name comes without its backslash and must match in case: "par" is found, "PAR" is unknown.
Word LookUpWord(std::string_view name) {
  return kTable.Find(name);
}

bool IsDestination(Word word) {
  // Holds as long as stylesheet is the first destination in the enum and nothing but destinations
  // follows it. A new word of another kind has to go above stylesheet, or its group would count as
  // one without text.
  return word >= Word::stylesheet;
}

std::string_view FontFamily(Word word) {
  switch (word) {
    case Word::fnil:
      return "nil";
    case Word::froman:
      return "roman";
    case Word::fswiss:
      return "swiss";
    case Word::fmodern:
      return "modern";
    case Word::fscript:
      return "script";
    case Word::fdecor:
      return "decor";
    case Word::ftech:
      return "tech";
    case Word::fbidi:
      return "bidi";
    default:
      return {};
  }
}

int CodePageOf(Word word) {
  switch (word) {
    case Word::mac:
      return 10000;
    case Word::pc:
      return 437;
    case Word::pca:
      return 850;
    default:
      // Serves \ansi, and any other word gets the same answer.
      return 1252;
  }
}

char32_t CharacterOf(Word word) {
  switch (word) {
    case Word::emdash:
      return 0x2014;
    case Word::endash:
      return 0x2013;
    case Word::lquote:
      return 0x2018;
    case Word::rquote:
      return 0x2019;
    case Word::ldblquote:
      return 0x201C;
    case Word::rdblquote:
      return 0x201D;
    case Word::bullet:
      return 0x2022;
    case Word::emspace:
      return 0x2003;
    case Word::enspace:
      return 0x2002;
    default:
      // Zero can mean "no character" because none of the words above stands for U+0000.
      return 0;
  }
}

}  // namespace scrivet::rtf
