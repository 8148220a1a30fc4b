#include "rtf/ControlWords.h"

#include <string>
#include <unordered_map>

namespace scrivet::rtf {

namespace {

const std::unordered_map<std::string_view, Word>& Table() {
  static const std::unordered_map<std::string_view, Word> table = {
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
  return table;
}

}  // namespace

Word LookUpWord(std::string_view name) {
  auto found = Table().find(name);
  return found == Table().end() ? Word::unknown : found->second;
}

bool IsDestination(Word word) {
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
      return 0;
  }
}

}  // namespace scrivet::rtf
