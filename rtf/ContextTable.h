#pragma once
// The context strings a check has seen, each with the line of its first definition, compared
// as LinkKey compares them (ASCII letters without regard to case). Written by hand, an open
// table of small slots over one list of entries and one buffer of names, because a large
// document defines about a million of them: a map of strings spent a node and a string
// allocation on each, and a cache miss or two on each look-up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::rtf::detail {

class ContextTable {
 public:
  // Adds name with line unless it is there; returns the line of the one that was there.
  std::optional<size_t> Add(std::string_view name, size_t line);
  bool Contains(std::string_view name) const;
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t hash = 0;
    size_t begin = 0;  // of the name in names_
    size_t length = 0;
    size_t line = 0;
  };

  // A slot holds the upper half of its name's hash and one more than the index of its entry
  // (in the lower half: room for four billion names, far more than a document that fits in
  // memory defines); 0 is an empty slot. Returns the slot that holds name, or the empty one
  // where it would go.
  size_t Find(std::string_view name, uint64_t hash) const;
  void Grow();

  std::vector<uint64_t> slots_;
  std::vector<Entry> entries_;
  std::string names_;
};

}  // namespace scrivet::rtf::detail
