#include "rtf/HelpTopics.h"

namespace scrivet::rtf {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string Trimmed(std::string_view s) {
  size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(kBlanks);
  return std::string(s.substr(begin, end - begin + 1));
}

std::vector<std::string> SplitKeywords(std::string_view text) {
  std::vector<std::string> keywords;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string keyword = Trimmed(text.substr(start, end - start));
    if (!keyword.empty()) keywords.push_back(std::move(keyword));
    start = end + 1;
  }
  return keywords;
}

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(kBlanks) == std::string_view::npos;
}

bool PageHasContent(const Page& page) {
  if (!page.footnotes.empty()) return true;
  for (const Paragraph& paragraph : page.paragraphs) {
    for (const Run& run : paragraph.runs) {
      if (run.kind == Run::Kind::Bitmap || !IsBlank(run.text)) return true;
    }
  }
  return false;
}

void ReadFootnote(const Footnote& note, Topic& topic) {
  std::string text = Trimmed(note.text);
  if (note.mark == "#") {
    topic.contexts.push_back({text, note.line, note.offset});
  } else if (note.mark == "$") {
    topic.title = text;
  } else if (note.mark == "K" || note.mark == "k") {
    for (std::string& k : SplitKeywords(text)) topic.keywords.push_back(std::move(k));
  } else if (note.mark == "A") {
    for (std::string& k : SplitKeywords(text)) topic.a_keywords.push_back(std::move(k));
  } else if (note.mark == "+") {
    topic.browse = text;
  } else if (note.mark == "!") {
    topic.entry_macros.push_back(text);
  } else if (note.mark == ">") {
    topic.window = text;
  }
}

std::string HotspotText(const Run& run) {
  if (run.kind == Run::Kind::Text) return run.text;
  const char* letter = run.placement == BitmapPlacement::Left    ? "l"
                       : run.placement == BitmapPlacement::Right ? "r"
                                                                 : "c";
  return std::string("{bm") + letter + " " + run.text + "}";
}

enum class Hotspot { None, Jump, Popup };

Hotspot HotspotOf(const Run& run) {
  if (run.format.hidden) return Hotspot::None;
  if (run.format.double_underline || run.format.strike) return Hotspot::Jump;
  if (run.format.underline) return Hotspot::Popup;
  return Hotspot::None;
}

void ReadLinks(const Paragraph& paragraph, Topic& topic) {
  const std::vector<Run>& runs = paragraph.runs;
  size_t i = 0;
  while (i < runs.size()) {
    if (!runs[i].format.hidden || runs[i].kind != Run::Kind::Text) {
      ++i;
      continue;
    }
    size_t first_hidden = i;
    std::string hidden;
    while (i < runs.size() && runs[i].format.hidden && runs[i].kind == Run::Kind::Text) {
      hidden += runs[i].text;
      ++i;
    }
    Hotspot kind = first_hidden > 0 ? HotspotOf(runs[first_hidden - 1]) : Hotspot::None;
    if (kind == Hotspot::None) continue;
    size_t start = first_hidden;
    while (start > 0 && HotspotOf(runs[start - 1]) == kind) --start;
    Link link = ParseLinkTarget(hidden, kind == Hotspot::Popup);
    for (size_t k = start; k < first_hidden; ++k) link.hotspot += HotspotText(runs[k]);
    link.line = runs[first_hidden].line;
    link.offset = runs[first_hidden].offset;
    topic.links.push_back(std::move(link));
  }
}

}  // namespace

Link ParseLinkTarget(std::string_view hidden, bool popup_hotspot) {
  Link link;
  link.kind = popup_hotspot ? LinkKind::Popup : LinkKind::Jump;
  link.target = std::string(hidden);
  std::string_view rest = hidden;
  if (!rest.empty() && rest.front() == '%') {
    link.no_colour = true;
    rest.remove_prefix(1);
  } else if (!rest.empty() && rest.front() == '*') {
    link.underline_only = true;
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest.front() == '!') {
    link.kind = LinkKind::Macro;
    link.context = std::string(rest.substr(1));
    return link;
  }
  // "ctx@file>window" and "ctx>window@file" are both written.
  size_t cut = rest.find_first_of("@>");
  link.context = std::string(rest.substr(0, cut));
  while (cut != std::string_view::npos) {
    char which = rest[cut];
    size_t next = rest.find_first_of("@>", cut + 1);
    std::string value(rest.substr(cut + 1, next == std::string_view::npos ? next : next - cut - 1));
    (which == '@' ? link.file : link.window) = std::move(value);
    cut = next;
  }
  return link;
}

std::optional<Topic> ReadTopic(const Page& page, size_t page_index) {
  if (!PageHasContent(page)) return std::nullopt;
  Topic topic;
  topic.page = page_index;
  topic.line = page.line;
  topic.offset = page.offset;
  for (const Footnote& note : page.footnotes) ReadFootnote(note, topic);
  for (const Paragraph& paragraph : page.paragraphs) {
    ReadLinks(paragraph, topic);
    for (const Run& run : paragraph.runs) {
      if (run.kind == Run::Kind::Bitmap) topic.bitmaps.push_back(run.text);
    }
  }
  return topic;
}

std::vector<Topic> ReadTopics(const Document& document) {
  std::vector<Topic> topics;
  for (size_t p = 0; p < document.pages.size(); ++p) {
    std::optional<Topic> topic = ReadTopic(document.pages[p], p);
    if (topic) topics.push_back(std::move(*topic));
  }
  return topics;
}

}  // namespace scrivet::rtf
