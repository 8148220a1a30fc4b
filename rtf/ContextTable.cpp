#include "rtf/ContextTable.h"

#include <cstring>

#include "rtf/Links.h"

namespace scrivet::rtf::detail {

namespace {

// ASCII capitals of eight bytes at once in lower case (bytes above 127 stay as they are).
uint64_t Folded(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t low = w & (0x7F * kOnes);
  const uint64_t from_a = low + (0x80 - 'A') * kOnes;      // top bit: at least 'A'
  const uint64_t past_z = low + (0x80 - 'Z' - 1) * kOnes;  // top bit: above 'Z'
  const uint64_t capitals = from_a & ~past_z & ~w & (0x80 * kOnes);
  return w | (capitals >> 2);
}

// A hash that ignores the case of ASCII letters, eight bytes at a time: LinkKeyHash goes byte
// by byte, and every context string and every link target of a document is hashed here.
uint64_t HashOf(std::string_view name) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = name.size() * kMultiplier;
  while (!name.empty()) {
    uint64_t chunk = 0;
    const size_t n = name.size() < 8 ? name.size() : 8;
    std::memcpy(&chunk, name.data(), n);
    hash = (hash ^ Folded(chunk)) * kMultiplier;
    hash ^= hash >> 29;
    name.remove_prefix(n);
  }
  hash *= kMultiplier;
  return hash ^ (hash >> 32);
}

uint64_t Tag(uint64_t hash) {
  return hash & 0xFFFFFFFF00000000ull;
}

// Mostly the same bytes; else the same but for the case of letters.
bool SameName(std::string_view a, std::string_view b) {
  return a == b || LinkKeyEqual{}(a, b);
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
        SameName(std::string_view(names_).substr(entry.begin, entry.length), name)) {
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
  entries_.push_back({hash, names_.size(), name.size(), line});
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
    const uint64_t hash = entries_[e].hash;
    size_t i = static_cast<size_t>(hash) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = Tag(hash) | (e + 1);
  }
}

}  // namespace scrivet::rtf::detail
