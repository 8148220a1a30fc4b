/*
 * Turns topic snippets into RTF documents, runs the site writer over them in memory, and cuts out
 * the parts of a page that tests compare. Strings from Topic are joined and passed to Document,
 * BuildSite hands the documents to WriteSite, and MainOf or BandOf then takes a page from the
 * returned map. No state is kept between calls.
 */
#include "SiteFixture.h"

#include <gtest/gtest.h>

namespace html_test {

std::string Document(std::string_view body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
         "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}\n" +
         std::string(body) + "}";
}

std::string Topic(std::string_view ids, std::string_view title, std::string_view body,
                  std::string_view more_footnotes) {
  std::string rtf;
  std::string_view rest = ids;
  while (!rest.empty()) {
    const size_t cut = rest.find(';');
    rtf += "#{\\footnote " + std::string(rest.substr(0, cut)) + "}";
    // When no semicolon is left, cut is npos and the whole rest has just been used, so the loop
    // ends. A trailing semicolon adds no empty footnote.
    rest = cut == std::string_view::npos ? "" : rest.substr(cut + 1);
  }
  if (!title.empty()) rtf += "${\\footnote " + std::string(title) + "}";
  rtf += std::string(more_footnotes) + "\n" + std::string(body) + "\\page\n";
  return rtf;
}

std::map<std::string, std::string> BuildSite(const std::vector<std::string>& documents,
                                             std::vector<scrivet::html::ContentsEntry> contents,
                                             std::vector<std::string> bitmap_folders) {
  scrivet::html::SiteInput input;
  input.name = "help";
  for (size_t i = 0; i < documents.size(); ++i) {
    input.documents.push_back({std::string(1, static_cast<char>('A' + i)) + ".rtf", documents[i]});
  }
  input.contents = std::move(contents);
  input.bitmap_folders = std::move(bitmap_folders);
  MemoryOutput output;
  scrivet::html::WriteSite(input, output);
  return output.files;
}

namespace {

std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const size_t start = text.find(open);
  // The marker's text is returned instead of an empty string, so a failed comparison shows what
  // the page lacked.
  if (start == std::string::npos) return "(no " + open + ")";
  const size_t from = start + open.size();
  const size_t end = text.find(close, from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

std::string MainOf(const std::string& page) {
  return Between(page, "<main>\n", "</main>");
}

std::string BandOf(const std::string& page) {
  return Between(page, "</nav>\n", "</header>");
}

}  // namespace html_test
