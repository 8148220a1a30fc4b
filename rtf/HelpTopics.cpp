/*
 * Turns each page of a document model into a topic by reading its footnotes and finding the links
 * in its runs. ReadTopics calls ReadTopic page by page; that passes footnotes to
 * detail::ReadFootnote, then paragraphs to LinkScan, which parses the hidden text behind a hotspot
 * with ParseLinkTarget. For TopicParts::All it also maps the link back to source bytes, in a fixed
 * order: target_origin first, then PlaceTarget, then the hidden groups. SplitLinkTarget and
 * PlaceTarget both take the context string from ContextSpan, so the name and its byte range agree.
 */
#include "rtf/HelpTopics.h"

#include <algorithm>

#include "rtf/ElidedText.h"
#include "rtf/Links.h"

namespace scrivet::rtf {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The trimmed part of s as [begin, end).
TargetSpan TrimmedSpan(std::string_view s) {
  size_t begin = s.find_first_not_of(kBlanks);
  // Blank text gives an empty span at its end, so a # footnote holding only blanks still adds a
  // context, with an empty name.
  if (begin == std::string_view::npos) return {s.size(), s.size()};
  return {begin, s.find_last_not_of(kBlanks) + 1};
}

// Hidden text counts as content too: the loop looks at the text of a run, not at its format.
bool PageHasContent(const Page& page) {
  if (!page.footnotes.empty() || page.elided_text) return true;
  for (const Paragraph& paragraph : page.paragraphs) {
    for (const Run& run : paragraph.runs) {
      if (run.kind == Run::Kind::Bitmap || !IsBlank(run.text)) return true;
    }
  }
  return false;
}

Hotspot HotspotOf(const Run& run) {
  return HotspotOf(run.format);
}

// A hidden bitmap therefore ends a stretch of hidden text, and as HotspotOf gives None for hidden
// formats, hidden text right after it makes no link.
bool IsHiddenText(const Run& run) {
  return run.format.hidden && run.kind == Run::Kind::Text;
}

// The outermost groups that switched hidden text on and hold some of target, in order.
std::vector<SourceRange> HiddenGroupsOf(const Page& page, SourceRange target) {
  std::vector<SourceRange> groups;
  for (const SourceRange& group : page.hidden_groups) {
    // Both ranges are half-open, so a group that ends exactly where target begins does not count.
    if (group.begin < target.end && group.end > target.begin) groups.push_back(group);
  }
  // The loop below compares a group with the last one kept and no other, which works only in order
  // of begin.
  std::sort(groups.begin(), groups.end(),
            [](const SourceRange& a, const SourceRange& b) { return a.begin < b.begin; });
  std::vector<SourceRange> outermost;
  for (const SourceRange& group : groups) {
    // Brace groups are either nested or apart, so one that begins before the end of the last kept
    // group lies inside it. [10,50), [20,30), [60,70) leave [10,50) and [60,70).
    if (outermost.empty() || group.begin >= outermost.back().end) outermost.push_back(group);
  }
  return outermost;
}

// Appends the links of one page to its topic. It holds references to both, so they must outlive
// it.
class LinkScan {
 public:
  LinkScan(const Page& page, Topic& topic, bool all) : page_(page), topic_(topic), all_(all) {}

  void Paragraph(const rtf::Paragraph& paragraph, size_t index) {
    ForEachLinkTarget(paragraph.runs, IsHiddenText, [&](size_t first, size_t end, Hotspot kind) {
      AddLink(paragraph.runs, index, first, end, kind);
    });
  }

 private:
  // The link of hidden runs [first_hidden, i) after a hotspot of kind.
  void AddLink(const std::vector<Run>& runs, size_t index, size_t first_hidden, size_t i,
               Hotspot kind) {
    // Hidden text of one run, the usual case, is read where it stands.
    std::string joined;
    std::string_view hidden = runs[first_hidden].text;
    TextOrigin origin;
    // With all_ even a single run takes this way, because the loop also collects the origin
    // pieces.
    if (all_ || i - first_hidden > 1) {
      for (size_t k = first_hidden; k < i; ++k) {
        if (all_) {
          // The pieces must be added before the run's text: joined.size() is then the place where
          // that text will start. After a first run "ctx", a piece at 0 of the second run moves to
          // 3.
          for (const TextOrigin::Piece& piece : runs[k].origin.pieces) {
            origin.pieces.push_back(
                {joined.size() + piece.text_begin, piece.source, piece.verbatim});
          }
        }
        joined += runs[k].text;
      }
      // Set only after the last append, since a growing joined may move the bytes a view points
      // to.
      hidden = joined;
    }
    Link link = ParseLinkTarget(hidden, kind == Hotspot::Popup, all_);
    link.line = runs[first_hidden].line;
    link.offset = runs[first_hidden].offset;
    link.paragraph = index;
    // Walks back over the neighbouring runs of the same kind. With one plain run, two jump runs
    // and a hidden run, first_hidden is 3 and start becomes 1, giving hotspot runs [1, 3) and
    // target runs [3, 4).
    size_t start = first_hidden;
    while (start > 0 && HotspotOf(runs[start - 1]) == kind) --start;
    link.hotspot_run = start;
    link.target_run = first_hidden;
    link.end_run = i;
    if (!all_) {
      topic_.links.push_back(std::move(link));
      return;
    }
    // PlaceTarget maps through target_origin, and HiddenGroupsOf below needs the target_range it
    // sets, so these steps keep their order.
    link.target_origin = std::move(origin);
    detail::PlaceTarget(link, hidden);
    for (size_t k = start; k < first_hidden; ++k) {
      const Run& run = runs[k];
      detail::AddHotspotRun(link, run.text, run.kind == Run::Kind::Bitmap, run.placement,
                            run.hotspot_word);
    }
    link.hidden_groups = HiddenGroupsOf(page_, link.target_range);
    topic_.links.push_back(std::move(link));
  }

  const Page& page_;
  Topic& topic_;
  bool all_;
};

}  // namespace

namespace detail {

// Repeated #, K, k, A and ! footnotes add up, while a later $, + or > footnote replaces the
// earlier one. A mark added here must be added to ReadsFootnoteText as well.
void ReadFootnote(Topic& topic, std::string_view mark, std::string_view text,
                  const TextOrigin& origin, SourceRange group, size_t line, size_t offset) {
  if (mark == "#") {
    // Name, range and origin are cut with the same span, so they describe the same characters.
    TargetSpan span = TrimmedSpan(text);
    ContextDefinition context;
    context.name = std::string(text.substr(span.begin, span.end - span.begin));
    context.line = line;
    context.offset = offset;
    context.range = origin.Map(span.begin, span.end);
    context.footnote = group;
    context.origin = origin.Slice(span.begin, span.end);
    topic.contexts.push_back(std::move(context));
    return;
  }
  // Keywords are trimmed one by one, so the text as a whole needs no trimming first.
  const auto add_keywords = [&](std::vector<std::string>& keywords) {
    if (keywords.empty()) {
      keywords = SplitKeywords(text);
      return;
    }
    for (std::string& k : SplitKeywords(text)) keywords.push_back(std::move(k));
  };
  if (mark == "$") {
    topic.title = TrimmedView(text);
  } else if (mark == "K" || mark == "k") {
    add_keywords(topic.keywords);
  } else if (mark == "A") {
    // Counts only what this footnote adds: "a;b" followed by a second footnote "c" gives the
    // counts 2 and 1, which lets a keyword be traced to its group.
    const size_t before = topic.a_keywords.size();
    add_keywords(topic.a_keywords);
    topic.a_footnotes.emplace_back(group, topic.a_keywords.size() - before);
  } else if (mark == "+") {
    topic.browse = TrimmedView(text);
  } else if (mark == "!") {
    topic.entry_macros.emplace_back(TrimmedView(text));
  } else if (mark == ">") {
    topic.window = TrimmedView(text);
  }
}

bool ReadsFootnoteText(std::string_view mark) {
  return mark == "#" || mark == "$" || mark == "K" || mark == "k" || mark == "A" || mark == "+" ||
         mark == "!" || mark == ">";
}

void AddHotspotRun(Link& link, std::string_view text, bool bitmap, BitmapPlacement placement,
                   const SourceRange& word) {
  if (bitmap) {
    const char letter = placement == BitmapPlacement::Left    ? 'l'
                        : placement == BitmapPlacement::Right ? 'r'
                                                              : 'c';
    link.hotspot += "{bm";
    link.hotspot += letter;
    link.hotspot += ' ';
    link.hotspot += text;
    link.hotspot += '}';
  } else {
    link.hotspot += text;
  }
  // Comparing with the last word is enough to record a word once when neighbouring runs share it.
  if (!word.empty() && (link.hotspot_words.empty() || !(link.hotspot_words.back() == word))) {
    link.hotspot_words.push_back(word);
  }
}

void PlaceTarget(Link& link, std::string_view hidden) {
  const TextOrigin& origin = link.target_origin;
  const TargetSpan context = ContextSpan(hidden);
  link.target_range = origin.Map(0, hidden.size());
  link.context_range = origin.Map(context.begin, context.end);
  if (link.context_range.empty()) {
    // An empty context string: an empty range where it would stand.
    const size_t at = context.begin < hidden.size()
                          ? origin.Map(context.begin, context.begin + 1).begin
                          : link.target_range.end;
    // For "%@file" this is where the "@" stands; for "%" alone nothing follows the prefix, so it
    // is the end of the target.
    link.context_range = {at, at};
  }
}

}  // namespace detail

// The order of the tests matters: hidden text is never a hotspot, and text both struck out and
// underlined is a jump, not a popup.
Hotspot HotspotOf(const CharFormat& format) {
  if (format.hidden) return Hotspot::None;
  if (format.double_underline || format.strike) return Hotspot::Jump;
  if (format.underline) return Hotspot::Popup;
  return Hotspot::None;
}

// At most one "%" or "*" is taken as prefix. "%ctx@file" gives [1, 4). A macro runs to the end, as
// its text may hold "@" or ">" itself: "!Run(a>b)" gives [1, 9).
TargetSpan ContextSpan(std::string_view hidden) {
  size_t begin = 0;
  if (!hidden.empty() && (hidden.front() == '%' || hidden.front() == '*')) begin = 1;
  if (begin < hidden.size() && hidden[begin] == '!') return {begin + 1, hidden.size()};
  size_t cut = begin;
  while (cut < hidden.size() && hidden[cut] != '@' && hidden[cut] != '>') ++cut;
  return {begin, cut};
}

LinkTargetParts SplitLinkTarget(std::string_view hidden, bool popup_hotspot) {
  LinkTargetParts parts;
  parts.kind = popup_hotspot ? LinkKind::Popup : LinkKind::Jump;
  if (!hidden.empty() && hidden.front() == '%') parts.no_colour = true;
  if (!hidden.empty() && hidden.front() == '*') parts.underline_only = true;
  const TargetSpan span = ContextSpan(hidden);
  parts.context = hidden.substr(span.begin, span.end - span.begin);
  // A "!" right before the span can only come from the macro branch of ContextSpan. The popup kind
  // is overridden, and no file or window is split off.
  if (span.begin > 0 && hidden[span.begin - 1] == '!') {
    parts.kind = LinkKind::Macro;
    return parts;
  }
  // "ctx@file>window" and "ctx>window@file" are both written.
  size_t cut = span.end;
  // In "ctx@file>window" cut goes from 3 to 8, setting file and then window, and then to npos,
  // which ends the loop. If a mark occurs twice, its last value stays.
  while (cut < hidden.size()) {
    char which = hidden[cut];
    size_t next = hidden.find_first_of("@>", cut + 1);
    std::string_view value =
        hidden.substr(cut + 1, next == std::string_view::npos ? next : next - cut - 1);
    (which == '@' ? parts.file : parts.window) = value;
    cut = next;
  }
  return parts;
}

Link ParseLinkTarget(std::string_view hidden, bool popup_hotspot, bool keep_target) {
  const LinkTargetParts parts = SplitLinkTarget(hidden, popup_hotspot);
  Link link;
  link.kind = parts.kind;
  if (keep_target) link.target = std::string(hidden);
  link.no_colour = parts.no_colour;
  link.underline_only = parts.underline_only;
  // The parts are views into hidden, which may be a local buffer of the caller, so the link takes
  // copies.
  link.context = std::string(parts.context);
  link.file = std::string(parts.file);
  link.window = std::string(parts.window);
  return link;
}

std::optional<Topic> ReadTopic(const Page& page, size_t page_index, TopicParts parts) {
  if (!PageHasContent(page)) return std::nullopt;
  Topic topic;
  topic.page = page_index;
  topic.line = page.line;
  topic.offset = page.offset;
  for (const Footnote& note : page.footnotes) {
    detail::ReadFootnote(topic, note.mark, note.text, note.origin, note.group, note.line,
                         note.offset);
  }
  const bool all = parts == TopicParts::All;
  LinkScan scan(page, topic, all);
  for (size_t p = 0; p < page.paragraphs.size(); ++p) {
    const Paragraph& paragraph = page.paragraphs[p];
    scan.Paragraph(paragraph, p);
    if (!all) continue;
    for (const Run& run : paragraph.runs) {
      // Lists every bitmap of the paragraph, whether or not it is part of a hotspot.
      if (run.kind == Run::Kind::Bitmap) topic.bitmaps.push_back(run.text);
    }
  }
  return topic;
}

// Pages without content are skipped, so an index here can differ from Topic::page: if page 1 of
// three is blank, topics[1].page is 2.
std::vector<Topic> ReadTopics(const Document& document) {
  std::vector<Topic> topics;
  for (size_t p = 0; p < document.pages.size(); ++p) {
    std::optional<Topic> topic = ReadTopic(document.pages[p], p);
    if (topic) topics.push_back(std::move(*topic));
  }
  return topics;
}

}  // namespace scrivet::rtf
