/*
 * Turns runs, paragraphs and pages into the short strings that the table tests compare, each level
 * built from the one below it. It also wraps a body in a minimal RTF document and reads it.
 */
#include "ModelText.h"

#include <vector>

#include "rtf/Reader.h"

namespace scrivet::rtf_test {

std::string Describe(const rtf::Run& run) {
  const rtf::CharFormat& f = run.format;
  std::vector<std::string> flags;
  if (f.bold) flags.push_back("b");
  if (f.italic) flags.push_back("i");
  if (f.underline) flags.push_back("ul");
  if (f.double_underline) flags.push_back("uldb");
  if (f.strike) flags.push_back("strike");
  if (f.hidden) flags.push_back("v");
  if (f.superscript) flags.push_back("super");
  if (f.subscript) flags.push_back("sub");
  if (f.font != 0) flags.push_back("f" + std::to_string(f.font));
  // 24 is the default size and is left out, so a run that was set to it explicitly looks the same
  // as one that never was.
  if (f.size != 24) flags.push_back("fs" + std::to_string(f.size));
  if (f.colour != 0) flags.push_back("cf" + std::to_string(f.colour));
  // The bitmap tag is pushed last so that it stands right before the name, as in
  // "[uldb,bmc:go.bmp]".
  if (run.kind == rtf::Run::Kind::Bitmap) {
    flags.push_back(run.placement == rtf::BitmapPlacement::Left    ? "bml"
                    : run.placement == rtf::BitmapPlacement::Right ? "bmr"
                                                                   : "bmc");
  }
  std::string out = "[";
  for (size_t i = 0; i < flags.size(); ++i) out += (i ? "," : "") + flags[i];
  if (!flags.empty()) out += ":";
  return out + run.text + "]";
}

std::string Describe(const rtf::Paragraph& paragraph) {
  std::string out;
  for (const rtf::Run& run : paragraph.runs) out += Describe(run);
  // A paragraph without runs must stay visible, or "a\par\par" would lose its blank line.
  return out.empty() ? "[]" : out;
}

std::string DescribePages(const rtf::Document& document) {
  // A document without pages gives "", which differs from "(empty)" for one blank page.
  std::string out;
  for (size_t p = 0; p < document.pages.size(); ++p) {
    if (p > 0) out += " || ";
    const std::vector<rtf::Paragraph>& paragraphs = document.pages[p].paragraphs;
    if (paragraphs.empty()) out += "(empty)";
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      if (i > 0) out += " | ";
      out += Describe(paragraphs[i]);
    }
  }
  return out;
}

rtf::Document ReadBody(const std::string& body) {
  // The space ends \ansi, so a body may start with a letter. The prefix is 12 bytes long, which
  // shifts every offset in the body by 12.
  return rtf::ReadDocument("{\\rtf1\\ansi " + body + "}");
}

}  // namespace scrivet::rtf_test
