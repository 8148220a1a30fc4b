/*
 * Writes topic titles and page names as script files, each a single push of one array. Entries are
 * gathered in a string that is closed into a numbered file when the next entry would make it too
 * large. ScriptString keeps the text ASCII.
 */
#include "html/SearchIndex.h"

#include <cstdio>

#include "html/HtmlText.h"

namespace scrivet::html {
namespace {

void AppendUnit(std::string& out, unsigned unit) {
  char code[16];
  std::snprintf(code, sizeof code, "\\u%04x", unit);
  out += code;
}

constexpr std::string_view kPartStart = "scrivetSearch.push(";
constexpr std::string_view kPartEnd = ");\n";

}  // namespace

std::string ScriptString(std::string_view utf8) {
  std::string out = "\"";
  ForEachCharacter(utf8, [&](char32_t c) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '&') {
      out += static_cast<char>(c);
    } else if (c > 0xFFFF) {
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      AppendUnit(out, 0xD800 + (v >> 10));
      AppendUnit(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnit(out, static_cast<unsigned>(c));
    }
  });
  return out + "\"";
}

std::vector<SitePage> SearchIndexFiles(const TopicIndex& index, size_t part_size) {
  std::vector<SitePage> files;
  std::string part;
  const auto close = [&] {
    part += "]";
    part += kPartEnd;
    files.emplace_back("search-" + std::to_string(files.size() + 1) + ".js", std::move(part));
    // A moved-from string has no certain content, and the loop takes an empty part as the sign to
    // begin a new array.
    part.clear();
  };
  for (const TopicEntry& topic : index.Topics()) {
    std::string entry = ScriptString(topic.title) + "," + ScriptString(topic.file);
    // An entry larger than part_size gets a file of its own, as an empty part is never closed
    // here.
    if (!part.empty() && part.size() + entry.size() + 4 > part_size) close();
    part += part.empty() ? std::string(kPartStart) + "[" : ",";
    part += entry;
  }
  // Reached with an empty part only when there are no topics; the one file then pushes an empty
  // array.
  if (part.empty()) part = std::string(kPartStart) + "[";
  close();
  return files;
}

}  // namespace scrivet::html
