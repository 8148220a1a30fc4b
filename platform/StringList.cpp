#include "platform/StringList.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace scrivet::platform {

std::string_view SkipByteOrderMark(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

bool NextLine(std::string_view text, size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  // A byte loop that looks at eight bytes at a time: searching for either of two characters
  // with find_first_of costs a library call per byte.
  const char* const start = text.data() + at;
  const char* const end = text.data() + text.size();
  const char* p = start;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // Its lowest set bit marks the first CR or LF exactly.
    const std::uint64_t found = BytesEqualTo(word, '\r') | BytesEqualTo(word, '\n');
    if (found != 0) {
      if constexpr (std::endian::native == std::endian::little) p += std::countr_zero(found) / 8;
      break;
    }
    p += 8;
  }
  while (p != end && *p != '\r' && *p != '\n') ++p;
  line = std::string_view(start, static_cast<size_t>(p - start));
  if (p != end) {
    if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
    ++p;
  }
  at = static_cast<size_t>(p - text.data());
  return true;
}

namespace {

// Calls line(view) for every line of text by the rules of SetText.
template <typename Line>
void ForEachLine(std::string_view text, Line line) {
  text = text.substr(0, text.find('\0'));
  size_t at = 0;
  std::string_view one;
  while (NextLine(text, at, one)) line(one);
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string LinesText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  ForEachLine(text, [&](std::string_view line) {
    out += line;
    out += kCrLf;
  });
  return out;
}

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    // Entries already in the list stay, duplicates too; the index finds the first of them.
    index_.clear();
    indexed_ = 0;
    for (auto& entry : entries_) {
      const std::uint64_t hash = NoCaseHash(entry->text);
      if (Lookup(entry->text, hash) == nullptr) Index(entry.get(), hash);
    }
    merged_ = 0;
    sorted_ = true;
    Merge();
  }
  if (!sorted) {
    Merge();
    index_.clear();
    indexed_ = 0;
  }
  sorted_ = sorted;
}

namespace {

// The first eight bytes of text folded, in an order of numbers that is the order of
// CompareText wherever two keys differ (the missing bytes of a shorter text count as zeros,
// which no byte is below).
std::uint64_t SortKey(std::string_view text) {
  std::uint64_t word;
  if (text.size() >= 8) {
    std::memcpy(&word, text.data(), 8);
  } else {
    word = LoadBytes(text.data(), text.size());
  }
  word = LowerCaseBytes(word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

void StringList::Merge() const {
  if (!sorted_ || merged_ == entries_.size()) return;
  // The new entries are sorted by their keys first: a list of a unit's names is sorted with
  // few comparisons of the texts themselves, and none that reach into memory the keys are not in.
  struct Keyed {
    std::uint64_t key;
    std::unique_ptr<Entry> entry;
  };
  std::vector<Keyed> added;
  added.reserve(entries_.size() - merged_);
  for (size_t i = merged_; i < entries_.size(); ++i) {
    added.push_back({SortKey(entries_[i]->text), std::move(entries_[i])});
  }
  std::stable_sort(added.begin(), added.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return CompareText(a.entry->text, b.entry->text) < 0;
  });
  for (size_t i = 0; i < added.size(); ++i) entries_[merged_ + i] = std::move(added[i].entry);
  auto before = [](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
    return CompareText(a->text, b->text) < 0;
  };
  const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(merged_);
  if (merged_ > 0) std::inplace_merge(entries_.begin(), middle, entries_.end(), before);
  merged_ = entries_.size();
}

const StringList::Entry& StringList::At(size_t index) const {
  Merge();
  return *entries_.at(index);
}

StringList::Entry* StringList::Lookup(std::string_view text) const {
  return Lookup(text, NoCaseHash(text));
}

StringList::Entry* StringList::Lookup(std::string_view text, std::uint64_t hash) const {
  if (index_.empty()) return nullptr;
  const size_t mask = index_.size() - 1;
  for (size_t at = hash & mask; index_[at].entry != nullptr; at = (at + 1) & mask) {
    if (index_[at].hash == hash && SameText(index_[at].entry->text, text)) {
      return index_[at].entry;
    }
  }
  return nullptr;
}

void StringList::Index(Entry* entry, std::uint64_t hash) {
  if ((indexed_ + 1) * 2 > index_.size()) {
    std::vector<IndexSlot> old(std::max<size_t>(16, index_.size() * 2));
    old.swap(index_);
    const size_t mask = index_.size() - 1;
    for (const IndexSlot& slot : old) {
      if (slot.entry == nullptr) continue;
      size_t at = slot.hash & mask;
      while (index_[at].entry != nullptr) at = (at + 1) & mask;
      index_[at] = slot;
    }
  }
  const size_t mask = index_.size() - 1;
  size_t at = hash & mask;
  while (index_[at].entry != nullptr) at = (at + 1) & mask;
  index_[at] = {hash, entry};
  ++indexed_;
}

void StringList::SetObject(size_t index, std::unique_ptr<Object> object) {
  Merge();
  entries_.at(index)->object = std::move(object);
}

void StringList::Clear() {
  entries_.clear();
  // Emptying the index costs its size, so after one long list each later Clear of a short one
  // would cost the long one's: an index much larger than what it held is given back instead.
  if (index_.size() > 4 * indexed_ + 64) {
    std::vector<IndexSlot>().swap(index_);
  } else {
    std::fill(index_.begin(), index_.end(), IndexSlot());
  }
  indexed_ = 0;
  merged_ = 0;
}

size_t StringList::Add(std::string text) {
  return AddObject(std::move(text), nullptr);
}

size_t StringList::AddObject(std::string text, std::unique_ptr<Object> object) {
  if (!sorted_) {
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(text), std::move(object)}));
    return entries_.size() - 1;
  }
  const std::string key = LowerCase(text);
  Put(std::move(text), std::move(object));
  return *IndexOf(key);
}

void StringList::Put(std::string text, std::unique_ptr<Object> object) {
  if (!sorted_) {
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(text), std::move(object)}));
    return;
  }
  const std::uint64_t hash = NoCaseHash(text);
  if (Entry* found = Lookup(text, hash)) {
    if (object) found->object = std::move(object);
    return;
  }
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(text), std::move(object)}));
  Index(entries_.back().get(), hash);
}

std::optional<size_t> StringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    const Entry* entry = Lookup(text);
    if (entry == nullptr) return std::nullopt;
    Merge();
    // Equal texts sort together; the one the index holds is among them.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                               [](const std::unique_ptr<Entry>& e, std::string_view t) {
                                 return CompareText(e->text, t) < 0;
                               });
    while (it != entries_.end() && it->get() != entry) ++it;
    return static_cast<size_t>(it - entries_.begin());
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (SameText(entries_[i]->text, text)) return i;
  }
  return std::nullopt;
}

Object* StringList::FindObject(std::string_view text) const {
  if (sorted_) {
    const Entry* entry = Lookup(text);
    return entry == nullptr ? nullptr : entry->object.get();
  }
  const std::optional<size_t> index = IndexOf(text);
  return index ? entries_[*index]->object.get() : nullptr;
}

std::string StringList::Text() const {
  size_t size = 0;
  Merge();
  for (const auto& e : entries_) size += e->text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& e : entries_) {
    out += e->text;
    out += kCrLf;
  }
  return out;
}

void StringList::SetText(std::string_view text) {
  Clear();
  for (std::string& line : SplitLines(text)) Put(std::move(line), nullptr);
}

void StringList::LoadFromFile(const std::string& path) {
  const std::string content = Files().ReadFile(path);
  SetText(SkipByteOrderMark(content));
}

}  // namespace scrivet::platform
