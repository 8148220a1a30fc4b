/*
 * Turns outlines and linked documents into the project's contents tree, its contents topic and the
 * texts of the .cnt and .hpj files. PlanContents needs one document's outline only and yields
 * lines that refer to topics by index; BuildContents resolves these against the linked documents,
 * so plans and documents must stand in the same order. The two text functions read what
 * BuildContents stored in the project and have to run after it. ProjectFileList goes the other way
 * and takes the file names back out of a project file.
 */
#include "project/Contents.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "platform/ParallelFor.h"
#include "project/Hierarchy.h"
#include "project/Names.h"

namespace scrivet::project {

namespace {

using Part = generator::HelpOutlinePart;
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr const char* kCrLf = "\r\n";

// The member kind that a class list block holds.
std::string KindOfList(const std::string& title) {
  if (title == "Properties") return "property";
  if (title == "Methods") return "method";
  if (title == "Events") return "event";
  return {};
}

// The contents tree of one document, planned from its outline.
class DocumentContents {
 public:
  DocumentContents(const generator::HelpOutline& outline, const std::vector<size_t>& part_topic,
                   const std::vector<bool>& has_ids, std::vector<ContentsLine>& out)
      : outline_(outline), part_topic_(part_topic), has_ids_(has_ids), out_(out) {
    const std::vector<Part>& parts = outline.parts;
    for (size_t p = 0; p < parts.size(); ++p) {
      const Part& part = parts[p];
      if (part.kind == Part::Kind::Member) {
        // Overloads share owner, kind and name, so they gather under one key in the order of the
        // outline.
        members_[{part.owner, part.kind_text, IdKey(part.name)}].push_back(p);
        owned_[part.owner].push_back(p);
      } else if (part.kind == Part::Kind::Class) {
        classes_[IdKey(part.name)].push_back(p);
        class_order_.push_back(p);
      } else if (part.kind == Part::Kind::ListEntry) {
        entries_[{part.owner, part.kind_text}].push_back(p);
      } else if (part.kind == Part::Kind::MemberList || part.kind == Part::Kind::UnitList) {
        lists_.insert({part.owner, part.kind_text});
      }
    }
  }

  void Add() {
    // Without topics there is no topic 0 to title the unit's book, and Line would index an empty
    // vector.
    if (has_ids_.empty()) return;
    out_.push_back({1, 0, true});
    Line(2, 0);
    for (size_t p : Ordered(Part::kNoClass, "Classes", class_order_, classes_)) Class(p);
    for (size_t p : Ordered(Part::kNoClass, "Routines", owned_[Part::kNoClass], {})) {
      const Part& part = outline_.parts[p];
      // With a list, Ordered gives one part per name and kind, which is widened here to all its
      // overloads. Without one it has given every routine already: widening two overloads of one
      // name would then make four lines.
      if (lists_.contains({Part::kNoClass, "Routines"})) {
        for (size_t m : members_[{Part::kNoClass, part.kind_text, IdKey(part.name)}]) Member(2, m);
      } else {
        Member(2, p);
      }
    }
  }

 private:
  using MemberKey = std::tuple<size_t, std::string, std::string>;

  // The parts a list names, in its order: for each entry, the parts of that name. Without the
  // list (a unit that ends before "implementation"), the parts in source order.
  std::vector<size_t> Ordered(size_t owner, const std::string& list,
                              const std::vector<size_t>& fallback,
                              const std::map<std::string, std::vector<size_t>>& by_name) {
    // lists_ tells a list without entries from a missing one: the first gives no lines, only the
    // second falls back to source order.
    if (!lists_.contains({owner, list})) return fallback;
    std::vector<size_t> ordered;
    for (size_t e : entries_[{owner, list}]) {
      const Part& entry = outline_.parts[e];
      if (entry.name.starts_with("** ")) continue;
      if (list == "Routines") {
        // One line per routine name; the overloads come with it.
        for (const char* kind : {"method", "property", "event"}) {
          const auto& named = members_[{Part::kNoClass, kind, IdKey(entry.name)}];
          if (!named.empty()) ordered.push_back(named.front());
        }
        continue;
      }
      const auto found = by_name.find(IdKey(entry.name));
      if (found != by_name.end())
        ordered.insert(ordered.end(), found->second.begin(), found->second.end());
    }
    return ordered;
  }

  void Class(size_t p) {
    const size_t topic = part_topic_[p];
    // A class without a topic has no title for its book, so its members get no lines either.
    if (topic == kNone) return;
    out_.push_back({2, topic, true});
    Line(3, topic);
    bool listed = false;
    for (const char* list : {"Properties", "Methods", "Events"}) {
      if (!lists_.contains({p, list})) continue;
      listed = true;
      for (size_t e : entries_[{p, list}]) {
        const Part& entry = outline_.parts[e];
        if (entry.name.starts_with("** ")) continue;
        for (size_t m : members_[{p, KindOfList(list), IdKey(entry.name)}]) Member(3, m);
      }
    }
    // The fallback is for a class with none of the three lists. If it has just "Methods", its
    // properties and events get no lines.
    if (!listed) {
      for (size_t m : owned_[p]) Member(3, m);
    }
  }

  void Member(int level, size_t p) {
    const size_t topic = part_topic_[p];
    if (topic != kNone) Line(level, topic);
  }

  void Line(int level, size_t topic) {
    // BuildContents takes the first id of every line that is not a book, so a topic without ids
    // must not get such a line. Books are pushed without this check because they need a title
    // only.
    if (has_ids_[topic]) out_.push_back({level, topic, false});
  }

  const generator::HelpOutline& outline_;
  const std::vector<size_t>& part_topic_;
  const std::vector<bool>& has_ids_;
  std::vector<ContentsLine>& out_;
  // These maps are read with operator[], which adds an empty vector for a missing key; the methods
  // that look things up are therefore not const.
  std::map<MemberKey, std::vector<size_t>> members_;
  std::map<size_t, std::vector<size_t>> owned_;  // members by owner, in source order
  std::map<std::string, std::vector<size_t>> classes_;
  std::vector<size_t> class_order_;
  std::map<std::pair<size_t, std::string>, std::vector<size_t>> entries_;
  std::set<std::pair<size_t, std::string>> lists_;
};

// The contents document: its one topic jumps to the first topic of every unit.
LinkedDocument ContentsDocument(const Project& project) {
  LinkedDocument doc;
  doc.unit_name = project.name;
  doc.file_name = project.name + ".rtf";
  const std::string title = RtfText(project.name);
  std::string& b = doc.generated;
  b += "{\\rtf1\\ansi\\ansicpg1252\\deff0";
  b += kCrLf;
  b += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}";
  b += kCrLf;
  // The empty first entry is colour 0, the default, which makes the dark blue of the headings
  // \cf2.
  b += "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;}";
  b += kCrLf;
  // The footnote marks are those of Windows Help: # gives the topic its context string, $ its
  // title and K its index keyword.
  b += "#{\\footnote " + project.contents_id + "}${\\footnote " + title + "}K{\\footnote " + title +
       "}";
  b += kCrLf;
  b += "\\pard\\keepn\\plain\\f0\\fs28\\b\\cf2 " + title + "\\par";
  b += kCrLf;
  ProjectTopic topic;
  topic.role = TopicRole::Contents;
  topic.ids = {project.contents_id};
  topic.title = project.name;
  for (size_t d = 0; d < project.documents.size(); ++d) {
    const LinkedDocument& unit = project.documents[d];
    // A unit whose first topic has no id offers no target to jump to and is passed over, even if
    // later topics have ids.
    if (unit.topics.empty() || unit.topics.front().ids.empty()) continue;
    const ProjectTopic& first = unit.topics.front();
    const std::string& id = first.ids.front();
    const std::string shown = first.title.empty() ? id : first.title;
    // The double underlined text is the hotspot, and the hidden text right after it is the context
    // string it jumps to; nothing may come between the two.
    b += "\\pard\\plain\\f0\\fs20\\li360 {\\uldb " + RtfText(shown) + "}{\\v " + id + "}\\par";
    b += kCrLf;
  }
  if (!project.hierarchy.empty()) {
    b += "\\pard\\plain\\f0\\fs20\\li360 {\\uldb " + RtfText(kHierarchyTitle) + "}{\\v " +
         project.hierarchy_id + "}\\par";
    b += kCrLf;
  }
  b += "\\page";
  b += kCrLf;
  doc.topics.push_back(std::move(topic));
  if (!project.hierarchy.empty()) {
    AppendHierarchyTopic(b, project);
    ProjectTopic& hierarchy = doc.topics.emplace_back();
    hierarchy.role = TopicRole::Contents;
    hierarchy.ids = {project.hierarchy_id};
    hierarchy.title = std::string(kHierarchyTitle);
    // One \page, the end of the contents topic, stands before this topic. The number has to follow
    // if topics are added ahead of it.
    hierarchy.page = 1;
  }
  b += "}";
  return doc;
}

}  // namespace

std::vector<ContentsLine> PlanContents(const generator::HelpOutline& outline,
                                       const std::vector<size_t>& part_topic,
                                       const std::vector<bool>& has_ids) {
  std::vector<ContentsLine> lines;
  DocumentContents(outline, part_topic, has_ids, lines).Add();
  return lines;
}

void BuildContents(Project& project, const std::vector<std::vector<ContentsLine>>& plans) {
  // Each document's lines at their place in the tree, filled on several threads.
  std::vector<size_t> first(plans.size() + 1, 0);
  // Running sums of the plan sizes: plans of 3, 0 and 2 lines give 0, 3, 3, 5, so the third
  // document writes entries 3 and 4.
  for (size_t d = 0; d < plans.size(); ++d) first[d + 1] = first[d] + plans[d].size();
  // The vector gets its full size before the threads start. Each then writes its own range only,
  // and nothing reallocates under the others.
  project.contents.assign(first.back(), {});
  platform::ParallelFor(plans.size(), [&](size_t d) {
    const std::vector<ProjectTopic>& topics = project.documents[d].topics;
    ContentsEntry* out = project.contents.data() + first[d];
    for (const ContentsLine& line : plans[d]) {
      const ProjectTopic& topic = topics[line.topic];
      ContentsEntry& entry = *out++;
      entry.level = line.level;
      // A topic without a title shows its first id; a book whose topic has neither keeps an empty
      // title.
      entry.title = topic.title.empty() && !topic.ids.empty() ? topic.ids.front() : topic.title;
      // A book keeps an empty id, which is also how AppendHierarchyBook passes its books to
      // AppendContentsLine.
      if (!line.book) {
        entry.id = topic.ids.front();
        entry.topic = TopicRef{d, line.topic};
      }
    }
  });
  // This reads project.hierarchy and both contents ids, so they must be set before BuildContents
  // is called.
  project.contents_document = ContentsDocument(project);
}

std::string ContentsFileText(const Project& project) {
  std::string text = ":Base " + Windows1252(project.name) + ".hlp>main" + kCrLf;
  text += ":Title " + Windows1252(project.name) + kCrLf;
  size_t size = text.size();
  for (const ContentsEntry& entry : project.contents) size += entry.title.size() + entry.id.size();
  // Only an estimate to save reallocations, with 8 bytes a line for what surrounds title and id;
  // the text may outgrow it.
  text.reserve(size + 8 * project.contents.size());
  for (const ContentsEntry& entry : project.contents) {
    AppendContentsLine(text, entry.level, entry.title, entry.id);
  }
  if (!project.hierarchy.empty()) AppendHierarchyBook(text, project);
  return text;
}

std::string ProjectFileText(const Project& project) {
  const std::string name = Windows1252(project.name);
  HelpProjectFile file;
  file.title = name;
  file.contents = project.contents_id;
  file.bitmap_root = ".";
  file.contents_file = name + ".cnt";
  file.files.push_back(Windows1252(project.contents_document.file_name));
  for (const LinkedDocument& doc : project.documents)
    file.files.push_back(Windows1252(doc.file_name));
  // The main window in the units of kExampleWindow, with the same colours.
  file.windows.push_back("main=\"" + name + "\",(0,0,1023,1023),0,(255,255,255),(192,192,192)");
  file.windows.emplace_back(kExampleWindow);
  return HelpProjectFileText(file);
}

std::vector<std::string> ProjectFileList(std::string_view hpj_text) {
  std::vector<std::string> files;
  bool in_files = false;
  size_t start = 0;
  while (start < hpj_text.size()) {
    // Either character ends a line, so CR LF yields an extra empty line, which is skipped below,
    // and files with bare LF read the same.
    size_t end = hpj_text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = hpj_text.size();
    std::string_view line = TrimBlanks(hpj_text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Every section header switches reading on or off anew, so the entries of a second [FILES]
      // section are added to those of the first.
      in_files = IdKey(line) == "[files]";
      continue;
    }
    if (!in_files) continue;
    // A ";" after the name starts a comment. Without one, find returns npos and substr keeps the
    // whole line. "sub\a.rtf ; note" comes out as "sub/a.rtf".
    std::string file(TrimBlanks(line.substr(0, line.find(';'))));
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace scrivet::project
