/*
 * Holds the text rules for keywords, macro arguments and name comparison, and the index that
 * resolves links with them. AddDocument files topics under folded names, so lookups must fold the
 * same way, and documents must be added before links are resolved. Resolve sorts a link into
 * macro, other file or own topic, and goes through FindAKeyword or FindContext. The order in which
 * topics were added decides between several definitions.
 */
#include "rtf/Links.h"

#include <algorithm>
#include <cstdint>

namespace scrivet::rtf {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Where the first argument of a macro call stands in arguments (the text after "("): up to the
// "," or ")" outside quotes, quotes taken off. "..." and '...' close with their own mark, `...'
// with an apostrophe.
TargetSpan FirstArgument(std::string_view arguments) {
  const size_t begin = arguments.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {arguments.size(), arguments.size()};
  const char open = arguments[begin];
  const char close = open == '`' ? '\'' : open;
  if (open == '"' || open == '\'' || open == '`') {
    // A quote that is never closed falls through and is read as an unquoted argument, its mark
    // included.
    const size_t end = arguments.find(close, begin + 1);
    if (end != std::string_view::npos) return {begin + 1, end};
  }
  size_t end = arguments.find_first_of(",)", begin);
  if (end == std::string_view::npos) end = arguments.size();
  // begin already stands on a non-blank, so trimming can only shorten the end and begin stays
  // right.
  const std::string_view text = TrimmedView(arguments.substr(begin, end - begin));
  return {begin, begin + text.size()};
}

void AddUnique(std::vector<TopicRef>& refs, TopicRef ref) {
  if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
}

}  // namespace

std::string_view TrimmedView(std::string_view s) {
  const size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(kBlanks) + 1 - begin);
}

std::vector<std::string> SplitKeywords(std::string_view text) {
  std::vector<std::string> keywords;
  size_t start = 0;
  // The "<=" lets the empty rest after a final ";" pass through once and be dropped; start never
  // exceeds the size at substr, which would throw.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view keyword = TrimmedView(text.substr(start, end - start));
    if (!keyword.empty()) keywords.emplace_back(keyword);
    start = end + 1;
  }
  return keywords;
}

std::optional<TargetSpan> ALinkKeywordSpan(std::string_view macro) {
  const size_t open = macro.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  if (LinkKey(TrimmedView(macro.substr(0, open))) != "alink") return std::nullopt;
  const TargetSpan span = FirstArgument(macro.substr(open + 1));
  // The span counts from after the "(", so it is shifted back. In "ALink(`x;y')" the "(" is at 5
  // and [1, 4) becomes [7, 10).
  return TargetSpan{open + 1 + span.begin, open + 1 + span.end};
}

std::optional<std::vector<std::string>> ALinkKeywords(std::string_view macro) {
  const std::optional<TargetSpan> span = ALinkKeywordSpan(macro);
  if (!span) return std::nullopt;
  return SplitKeywords(macro.substr(span->begin, span->end - span->begin));
}

std::string LinkKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

namespace {

// Must fold exactly as LinkKey does, and serves both hash and equality, so names that compare
// equal also hash equal.
char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

size_t LinkKeyHash::operator()(std::string_view name) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded bytes
  // The cast keeps a negative char from being sign-extended into the upper bits of the hash.
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(Folded(c))) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

bool LinkKeyEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

size_t LinkIndex::AddDocument(const std::vector<Topic>& topics) {
  const size_t document = documents_++;
  for (size_t t = 0; t < topics.size(); ++t) {
    const TopicRef ref{document, t};
    for (const ContextDefinition& context : topics[t].contexts) {
      contexts_[LinkKey(context.name)].push_back(ref);
    }
    for (const std::string& keyword : topics[t].a_keywords) {
      // A topic that repeats a keyword is filed once, while contexts above keep each definition.
      AddUnique(a_keywords_[LinkKey(keyword)], ref);
    }
  }
  return document;
}

std::optional<TopicRef> LinkIndex::FindContext(std::string_view context, size_t from) const {
  const auto it = contexts_.find(LinkKey(context));
  if (it == contexts_.end()) return std::nullopt;
  for (const TopicRef& ref : it->second) {
    if (ref.document == from) return ref;
  }
  // front() is valid because AddDocument adds a ref whenever it creates an entry.
  return it->second.front();
}

std::vector<TopicRef> LinkIndex::FindAKeyword(std::string_view keyword) const {
  const auto it = a_keywords_.find(LinkKey(TrimmedView(keyword)));
  if (it == a_keywords_.end()) return {};
  return it->second;
}

Resolution LinkIndex::Resolve(const Link& link, size_t from) const {
  Resolution where;
  if (link.kind == LinkKind::Macro) {
    std::optional<std::vector<std::string>> keywords = ALinkKeywords(link.context);
    if (!keywords) {
      where.kind = Resolution::Kind::Macro;
      return where;
    }
    where.kind = Resolution::Kind::ALink;
    for (const std::string& keyword : *keywords) {
      // A topic that matches several of the keywords is listed once, at its first match.
      for (const TopicRef& ref : FindAKeyword(keyword)) AddUnique(where.topics, ref);
    }
    where.keywords = std::move(*keywords);
    return where;
  }
  // Tested before the lookup, so a context of the same name in an added document is not taken by
  // mistake.
  if (!link.file.empty()) {
    where.kind = Resolution::Kind::OtherFile;
    return where;
  }
  if (std::optional<TopicRef> ref = FindContext(link.context, from)) {
    where.kind = Resolution::Kind::Topic;
    where.topics.push_back(*ref);
  }
  // If nothing was found, kind still has its default, Undefined.
  return where;
}

}  // namespace scrivet::rtf
