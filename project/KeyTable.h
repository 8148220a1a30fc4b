#pragma once
// A hash table from keys (context strings as compared) to values, for the hundreds of
// thousands of ids of a project: the keys one after another in one buffer, open addressing
// (linear probing) over one vector of slots, the values in a deque. Built and freed in a few large
// blocks, not one node and one string per key as std::unordered_map would; a reference to a value
// stays valid while others are added.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::project {

template <class Value>
class KeyTable {
 public:
  // The value of key, added (value-initialised) when the table has none.
  Value& operator[](std::string_view key) {
    if (4 * (entries_.size() + 1) > 3 * slots_.size()) Grow();
    const auto hash = Hash(key);
    for (size_t s = hash & Mask();; s = (s + 1) & Mask()) {
      Slot& slot = slots_[s];
      if (slot.entry == kEmpty) {
        slot = {hash, static_cast<std::uint32_t>(entries_.size())};
        entries_.push_back({keys_.size(), key.size(), Value{}});
        keys_ += key;
        return entries_.back().value;
      }
      if (slot.hash == hash && KeyOf(slot) == key) return entries_[slot.entry].value;
    }
  }

  // The value of key, or nullptr.
  const Value* Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const auto hash = Hash(key);
    for (size_t s = hash & Mask();; s = (s + 1) & Mask()) {
      const Slot& slot = slots_[s];
      if (slot.entry == kEmpty) return nullptr;
      if (slot.hash == hash && KeyOf(slot) == key) return &entries_[slot.entry].value;
    }
  }

  size_t Size() const { return entries_.size(); }

 private:
  static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);

  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = kEmpty;  // in entries_
  };
  struct Entry {
    size_t key = 0;  // in keys_
    size_t size = 0;
    Value value;
  };

  static std::uint32_t Hash(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
  }
  size_t Mask() const { return slots_.size() - 1; }
  std::string_view KeyOf(const Slot& slot) const {
    const Entry& entry = entries_[slot.entry];
    return std::string_view(keys_).substr(entry.key, entry.size);
  }

  // Twice the slots (at least 1024), every key placed again.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (slot.entry == kEmpty) continue;
      size_t s = slot.hash & Mask();
      while (slots_[s].entry != kEmpty) s = (s + 1) & Mask();
      slots_[s] = slot;
    }
  }

  std::string keys_;
  std::vector<Slot> slots_;  // a power of two of them, at most three quarters in use
  std::deque<Entry> entries_;
};

}  // namespace scrivet::project
