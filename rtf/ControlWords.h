#pragma once
// The control words the reader acts on. Every other word is Word::unknown and ignored.

#include <string_view>

namespace scrivet::rtf {

enum class Word {
  unknown,
  // text and structure
  par,
  sect,
  row,
  page,
  line,
  tab,
  cell,
  u,
  uc,
  // character set and tables
  ansi,
  ansicpg,
  mac,
  pc,
  pca,
  deff,
  fonttbl,
  colortbl,
  red,
  green,
  blue,
  fnil,
  froman,
  fswiss,
  fmodern,
  fscript,
  fdecor,
  ftech,
  fbidi,
  // character formatting
  plain,
  b,
  i,
  ul,
  uldb,
  uld,
  ulnone,
  strike,
  striked,
  v,
  f,
  fs,
  cf,
  super,
  sub,
  nosupersub,
  up,
  dn,
  // paragraph formatting
  pard,
  li,
  fi,
  ri,
  sb,
  sa,
  tx,
  ql,
  qc,
  qr,
  qj,
  keepn,
  // footnotes
  footnote,
  // named characters
  emdash,
  endash,
  lquote,
  rquote,
  ldblquote,
  rdblquote,
  bullet,
  emspace,
  enspace,
  // destinations whose content is never text
  stylesheet,
  info,
  pict,
  object,
  objdata,
  header,
  headerl,
  headerr,
  headerf,
  footer,
  footerl,
  footerr,
  footerf,
  listtable,
  listoverridetable,
  revtbl,
  rsidtbl,
  filetbl,
  xmlnstbl,
  themedata,
  colorschememapping,
  datastore,
  latentstyles,
  fldinst,
  pntxta,
  pntxtb,
  falt,
  panose,
  xe,
  tc,
  txe,
  bkmkstart,
  bkmkend,
  generator,
};

Word LookUpWord(std::string_view name);

// A group that starts with such a word holds no text of the document.
bool IsDestination(Word word);

// "swiss" for \fswiss and so on; empty for any other word.
std::string_view FontFamily(Word word);

// The code page of \mac, \pc and \pca.
int CodePageOf(Word word);

// The character that a named-character word stands for; 0 for any other word.
char32_t CharacterOf(Word word);

}  // namespace scrivet::rtf
