#include "rtf/ContextTable.h"

#include "rtf/Links.h"

namespace scrivet::rtf::detail {

namespace {

uint64_t HashOf(std::string_view name) {
  return static_cast<uint64_t>(LinkKeyHash{}(name));
}

uint64_t Tag(uint64_t hash) {
  return hash & 0xFFFFFFFF00000000ull;
}

}  // namespace

size_t ContextTable::Find(std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return i;
    if (Tag(slot) != Tag(hash)) continue;
    const Entry& entry = entries_[(slot & 0xFFFFFFFFull) - 1];
    if (entry.length == name.size() &&
        LinkKeyEqual{}(std::string_view(names_).substr(entry.begin, entry.length), name)) {
      return i;
    }
  }
}

std::optional<size_t> ContextTable::Add(std::string_view name, size_t line) {
  // Kept at most half full, so probes stay short.
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashOf(name);
  uint64_t& slot = slots_[Find(name, hash)];
  if (slot != 0) return entries_[(slot & 0xFFFFFFFFull) - 1].line;
  entries_.push_back({names_.size(), name.size(), line});
  names_ += name;
  slot = Tag(hash) | entries_.size();
  return std::nullopt;
}

bool ContextTable::Contains(std::string_view name) const {
  if (entries_.empty()) return false;
  return slots_[Find(name, HashOf(name))] != 0;
}

void ContextTable::Grow() {
  slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), 0);
  const size_t mask = slots_.size() - 1;
  for (size_t e = 0; e < entries_.size(); ++e) {
    const Entry& entry = entries_[e];
    const uint64_t hash = HashOf(std::string_view(names_).substr(entry.begin, entry.length));
    size_t i = static_cast<size_t>(hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = Tag(hash) | (e + 1);
  }
}

}  // namespace scrivet::rtf::detail
