#include "project/LinkReading.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "project/Names.h"
#include "rtf/Links.h"

namespace scrivet::project {

namespace {

using Part = generator::HelpOutlinePart;

TopicRole RoleOf(const Part& part) {
  switch (part.kind) {
    case Part::Kind::Unit:
      return TopicRole::Unit;
    case Part::Kind::Class:
      return TopicRole::Class;
    case Part::Kind::Member:
      // A member that belongs to no class is a routine of the unit.
      return part.owner == Part::kNoClass ? TopicRole::Routine : TopicRole::Member;
    case Part::Kind::Example:
      return TopicRole::Example;
    case Part::Kind::MemberList:
    case Part::Kind::UnitList:
      return TopicRole::List;
    default:
      return TopicRole::Other;
  }
}

// Takes in what the outline says of the topics; the "** Name" entry parts by place go to
// redeclared_parts.
void Register(const std::vector<rtf::Topic>& topics, const generator::HelpOutline& outline,
              LinkReading& out, std::vector<size_t>& redeclared_parts) {
  const std::vector<Part>& parts = outline.parts;
  std::vector<size_t> part_topic(parts.size(), kNoPlace);
  out.ancestor_keys.resize(parts.size());
  out.ancestor_units.resize(parts.size());
  for (size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    if (part.kind == Part::Kind::Class) {
      out.ancestor_keys[p] = AncestorKey(part.ancestor);
      out.ancestor_units[p] = AncestorQualifier(part.ancestor);
    }
    auto first = std::lower_bound(
        topics.begin(), topics.end(), part.begin,
        [](const rtf::Topic& topic, size_t offset) { return topic.offset < offset; });
    for (auto t = first; t != topics.end() && t->offset < part.end; ++t) {
      const auto index = static_cast<size_t>(t - topics.begin());
      if (t == first) part_topic[p] = index;
      if (part.kind != Part::Kind::ListEntry) out.topics[index].role = RoleOf(part);
    }
    if (part.kind == Part::Kind::Class || part.kind == Part::Kind::Type) {
      (part.kind == Part::Kind::Class ? out.class_keys : out.type_keys)
          .emplace_back(ClassKey(part.name), p);
      if (part_topic[p] != kNoPlace) out.class_topics.emplace(p, part_topic[p]);
      // Records and helpers derive from nothing: they stay out of the class hierarchy.
      const std::string kind = IdKey(part.kind_text);
      if (part.kind == Part::Kind::Class &&
          (kind.starts_with("record") || kind.find("helper") != std::string::npos)) {
        out.no_ancestry.insert(p);
      }
    }
    // A property that only redeclares one of an ancestor is no target of "** Name": the
    // ancestor's property with its type is.
    if (part.kind == Part::Kind::Member && part.owner != Part::kNoClass &&
        part_topic[p] != kNoPlace && part.typed &&
        (part.kind_text == "property" || part.kind_text == "event")) {
      out.properties[part.owner].try_emplace(IdKey(part.name), part_topic[p]);
    }
    if (part.kind == Part::Kind::ListEntry && part.name.starts_with("** ")) {
      redeclared_parts.push_back(p);
      // "** Name", "** Name default 0", "** Name stored False": the property is the first word.
      std::string name = part.name.substr(3);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(std::min(name.find(' '), name.size()));
      out.redeclared.push_back({part.owner, IdKey(name)});
    }
  }
  std::vector<bool> has_ids(topics.size());
  for (size_t t = 0; t < topics.size(); ++t) has_ids[t] = !topics[t].contexts.empty();
  out.contents = PlanContents(outline, part_topic, has_ids);
}

// The "** Name" entry (index in redeclared_parts) that holds the hidden text at offset.
size_t RedeclaredAt(const std::vector<Part>& parts, const std::vector<size_t>& redeclared_parts,
                    size_t offset) {
  // Finds the last entry that begins at or before offset, which needs the entries in ascending
  // order. With entries beginning at 10 and 40, offset 25 picks the first, and the check below
  // then drops it if it ends at 25 or earlier.
  auto after = std::upper_bound(redeclared_parts.begin(), redeclared_parts.end(), offset,
                                [&](size_t at, size_t p) { return at < parts[p].begin; });
  if (after == redeclared_parts.begin()) return kNoPlace;
  const auto entry = static_cast<size_t>(after - redeclared_parts.begin()) - 1;
  return offset < parts[redeclared_parts[entry]].end ? entry : kNoPlace;
}

// The bytes that go when a link is made plain text: its hidden groups (or, where the hidden
// text has no group of its own, its bytes) and the words that make its text a hotspot.
void TakePlain(const rtf::Link& link, LinkSpot& spot, LinkReading& out) {
  spot.plain = out.plain.size();
  if (link.hidden_groups.empty()) out.plain.push_back(link.target_range);
  out.plain.insert(out.plain.end(), link.hidden_groups.begin(), link.hidden_groups.end());
  out.plain.insert(out.plain.end(), link.hotspot_words.begin(), link.hotspot_words.end());
  spot.plain_end = out.plain.size();
}

// An ALink macro; any other macro is left as it is.
void TakeALink(const rtf::Link& link, LinkReading& out) {
  const rtf::TargetSpan macro = rtf::ContextSpan(link.target);
  const std::string_view text =
      std::string_view(link.target).substr(macro.begin, macro.end - macro.begin);
  const std::optional<rtf::TargetSpan> keywords = rtf::ALinkKeywordSpan(text);
  if (!keywords) return;
  ALinkSpot& alink = out.alinks.emplace_back();
  alink.keywords =
      rtf::SplitKeywords(text.substr(keywords->begin, keywords->end - keywords->begin));
  for (const std::string& keyword : alink.keywords) alink.keys.push_back(rtf::LinkKey(keyword));
  alink.bytes = link.target_origin.Map(macro.begin + keywords->begin, macro.begin + keywords->end);
  LinkSpot& spot = out.links.emplace_back();
  spot.alink = out.alinks.size() - 1;
  TakePlain(link, spot, out);
}

// A jump or popup into the project as linking needs it; a link into another help file is only
// made valid, as that file's own context strings are, which needs no other document.
void TakeLink(const rtf::Link& link, const std::vector<Part>& parts,
              const std::vector<size_t>& redeclared_parts, LinkReading& out) {
  if (link.kind == rtf::LinkKind::Macro) {
    TakeALink(link, out);
    return;
  }
  const TargetParts target = SplitTarget(link.target);
  const size_t first = target.prefix.size();
  const rtf::SourceRange context_bytes =
      link.target_origin.Map(first, first + target.context.size());
  if (!target.file.empty()) {
    std::string id = SanitizeContext(TrimBlanks(target.context));
    if (id != target.context && !context_bytes.empty()) {
      out.fixed.push_back({context_bytes.begin, context_bytes.end, std::move(id)});
    }
    return;
  }
  LinkSpot& spot = out.links.emplace_back();
  spot.context = out.text.size();
  spot.context_size = target.context.size();
  out.text += target.context;
  const std::string_view trimmed = TrimBlanks(target.context);
  if (!trimmed.empty()) {
    spot.key = out.text.size();
    AppendContextKey(out.text, trimmed);
    spot.key_size = out.text.size() - spot.key;
  }
  spot.context_bytes = context_bytes;
  TakePlain(link, spot, out);
  spot.redeclared = RedeclaredAt(parts, redeclared_parts, link.offset);
}

// A # footnote: the topic's id is the valid form of its context string unless an earlier
// definition takes it (then ProjectLinker gives it a suffix).
void TakeFootnote(size_t t, const rtf::ContextDefinition& context, ContextName& valid,
                  LinkReading& out) {
  std::vector<std::string>& ids = out.topics[t].ids;
  Footnote& footnote = out.footnotes.emplace_back();
  footnote.topic = t;
  // Taken before the id is added, so it is the position that the id is about to get.
  footnote.index = ids.size();
  footnote.base = out.text.size();
  footnote.base_size = valid.base.size();
  out.text += valid.base;
  footnote.key = out.text.size();
  footnote.key_size = valid.key.size();
  out.text += valid.key;
  footnote.range = context.range;
  // An empty name, or one without a place in the source, cannot be edited; its id stays exactly as
  // written.
  footnote.rewritable = !context.name.empty() && !context.range.empty();
  if (!footnote.rewritable) {
    ids.push_back(context.name);
    return;
  }
  if (valid.base != context.name) {
    // The index of the edit added next, which ties the footnote to its correction.
    footnote.edit = out.fixed.size();
    out.fixed.push_back({context.range.begin, context.range.end, valid.base});
  }
  // Moved last, since the base is still read above; valid is used up afterwards.
  ids.push_back(std::move(valid.base));
}

}  // namespace

// Whether s starts with the control word \page.
bool StartsWithPage(std::string_view s) {
  constexpr std::string_view kPage = "\\page";
  if (!s.starts_with(kPage) || s.size() == kPage.size()) return s.starts_with(kPage);
  const char next = s[kPage.size()];
  return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'));
}

// Whether part p is a list that lists nothing and can be left out: its bytes begin with the
// "\page" that ends the page before it and are followed by the next page's "\page" or the
// end of the document, so taking them away takes away its page and nothing else.
bool IsEmptyList(const std::vector<Part>& parts, size_t p, std::string_view document) {
  const Part& part = parts[p];
  if (part.kind != Part::Kind::MemberList && part.kind != Part::Kind::UnitList) return false;
  for (size_t e = p; e-- > 0 && parts[e].end > part.begin;) {
    if (parts[e].kind == Part::Kind::ListEntry && parts[e].begin >= part.begin) return false;
  }
  for (size_t e = p + 1; e < parts.size() && parts[e].begin < part.end; ++e) {
    if (parts[e].kind == Part::Kind::ListEntry) return false;
  }
  if (part.end > document.size() || part.begin >= part.end) return false;
  const std::string_view after = document.substr(part.end);
  return StartsWithPage(document.substr(part.begin)) &&
         (StartsWithPage(after) || TrimBlanks(after) == "}");
}

// Takes the empty lists out of scan.topics and scan.names, their bytes into out.fixed as
// edits that remove them, their ids and A keywords into out.left_out; the pages after them
// are numbered down.
void LeaveOutEmptyLists(UnitScan& scan, const generator::HelpOutline& outline,
                        std::string_view document, LinkReading& out) {
  std::vector<std::pair<size_t, size_t>> ranges;  // by place
  for (size_t p = 0; p < outline.parts.size(); ++p) {
    if (IsEmptyList(outline.parts, p, document)) {
      ranges.emplace_back(outline.parts[p].begin, outline.parts[p].end);
    }
  }
  if (ranges.empty()) return;
  std::sort(ranges.begin(), ranges.end());
  std::vector<rtf::Topic> kept;
  std::vector<ContextName> names;
  kept.reserve(scan.topics.size());
  names.reserve(scan.names.size());
  size_t n = 0;
  size_t r = 0;
  for (rtf::Topic& topic : scan.topics) {
    while (r < ranges.size() && ranges[r].second <= topic.offset) ++r;
    const bool left = r < ranges.size() && ranges[r].first <= topic.offset;
    if (left) {
      for (size_t c = 0; c < topic.contexts.size(); ++c)
        out.left_out.push_back(scan.names[n++].key);
      for (const std::string& keyword : topic.a_keywords)
        out.left_out.push_back(rtf::LinkKey(keyword));
      continue;
    }
    topic.page -= r;  // each range before it held one page
    for (size_t c = 0; c < topic.contexts.size(); ++c) names.push_back(std::move(scan.names[n++]));
    kept.push_back(std::move(topic));
  }
  scan.topics = std::move(kept);
  scan.names = std::move(names);
  for (const auto& [begin, end] : ranges) out.fixed.push_back({begin, end, {}});
  out.lists_left_out = ranges.size();
  std::sort(out.left_out.begin(), out.left_out.end());
}

// The A footnotes of the topics and the document's A keywords.
void TakeAKeywords(const std::vector<rtf::Topic>& topics, LinkReading& out) {
  std::unordered_set<std::string> seen;
  for (const rtf::Topic& topic : topics) {
    size_t k = 0;
    for (const auto& [group, count] : topic.a_footnotes) {
      AFootnote& footnote = out.a_footnotes.emplace_back();
      footnote.group = group;
      for (size_t i = 0; i < count && k < topic.a_keywords.size(); ++i, ++k) {
        footnote.keywords.push_back(topic.a_keywords[k]);
        std::string key = rtf::LinkKey(topic.a_keywords[k]);
        if (seen.insert(key).second) out.a_keys.push_back(std::move(key));
      }
    }
  }
}

void TakeReading(UnitScan& scan, const generator::HelpOutline& outline, std::string_view document) {
  LinkReading& out = scan.reading;
  out.done = true;
  LeaveOutEmptyLists(scan, outline, document, out);
  TakeAKeywords(scan.topics, out);
  out.topics.resize(scan.topics.size());
  size_t links = 0;
  size_t text = 0;
  for (const rtf::Topic& topic : scan.topics) {
    links += topic.links.size();
    for (const rtf::Link& link : topic.links) text += 2 * link.target.size();
  }
  for (const ContextName& name : scan.names) text += name.base.size() + name.key.size();
  out.footnotes.reserve(scan.names.size());
  out.links.reserve(links);
  out.plain.reserve(2 * links);
  out.text.reserve(text);
  std::vector<size_t> redeclared_parts;
  Register(scan.topics, outline, out, redeclared_parts);
  out.type_template = outline.type_link_template;
  out.type_links.reserve(outline.type_links.size());
  for (const generator::HelpOutlineTypeLink& link : outline.type_links) {
    const size_t dot = link.text.rfind('.');
    out.type_links.push_back(
        {link.begin, link.end, link.text, ClassKey(link.text),
         dot == std::string::npos ? std::string() : IdKey(link.text.substr(0, dot))});
  }
  size_t n = 0;
  for (size_t t = 0; t < scan.topics.size(); ++t) {
    rtf::Topic& topic = scan.topics[t];
    ProjectTopic& kept = out.topics[t];
    kept.title = std::move(topic.title);
    kept.browse = std::move(topic.browse);
    kept.page = topic.page;
    kept.ids.reserve(topic.contexts.size());
    for (rtf::ContextDefinition& context : topic.contexts)
      TakeFootnote(t, context, scan.names[n++], out);
    for (const rtf::Link& link : topic.links) TakeLink(link, outline.parts, redeclared_parts, out);
  }
  scan.topics = {};
  scan.names = {};
}

}  // namespace scrivet::project
