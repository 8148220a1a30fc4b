#pragma once
// Ordered lists of strings in which each entry can carry one owned object, plain or sorted.
//
// A sorted list keeps its entries in the order of CompareText and ignores duplicates: adding a
// text that is already present (letter case ignored) adds nothing and yields the existing entry,
// which keeps the text it was first added with; adding it with an object replaces the entry's
// object.
//
// A sorted list finds texts through a hash index and takes additions that need not know their
// position (Put) at its end, merging them into their places at the next access by position.
// So filling it with n texts costs n log n, not the n squared of inserting each in its place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::platform {

// Base of everything a list entry can carry.
class Object {
 public:
  virtual ~Object() = default;
};

class StringList {
 public:
  explicit StringList(bool sorted = false) : sorted_(sorted) {}
  StringList(const StringList&) = delete;
  StringList& operator=(const StringList&) = delete;
  StringList(StringList&&) = default;
  StringList& operator=(StringList&&) = default;
  virtual ~StringList() = default;

  bool Sorted() const { return sorted_; }
  // Making a list sorted sorts what it holds; duplicates already in it are kept.
  void SetSorted(bool sorted);

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& operator[](size_t index) const { return At(index).text; }
  const std::string& Strings(size_t index) const { return At(index).text; }
  Object* Objects(size_t index) const { return At(index).object.get(); }
  void SetObject(size_t index, std::unique_ptr<Object> object);

  // Appends (or, sorted, inserts at its place) and returns the entry's index.
  size_t Add(std::string text);
  size_t AddObject(std::string text, std::unique_ptr<Object> object);
  // As AddObject, without yielding the position.
  void Put(std::string text, std::unique_ptr<Object> object);
  void Clear();

  // Both ignore letter case; a sorted list answers through its index, a plain one searches from
  // the start.
  std::optional<size_t> IndexOf(std::string_view text) const;
  // The object of the entry with this text; nullptr when there is none or it carries none.
  Object* FindObject(std::string_view text) const;

  // Every entry followed by CR LF.
  std::string Text() const;
  // Replaces the content by the lines of text: CR LF, CR or LF end a line, a final line break
  // makes no extra line, and the text stops at a NUL character.
  void SetText(std::string_view text);
  // Loads a file as lines (as SetText; a UTF-8 byte order mark at the start is skipped).
  // Throws FileOpenError when the path is not a readable regular file.
  void LoadFromFile(const std::string& path);

 private:
  struct Entry {
    std::string text;
    std::unique_ptr<Object> object;
  };
  const Entry& At(size_t index) const;
  // Sorted: merges the entries added by Put into their places.
  void Merge() const;
  // Sorted: the entry with this text (letter case ignored), or nullptr.
  Entry* Lookup(std::string_view text) const;
  Entry* Lookup(std::string_view text, std::uint64_t hash) const;
  // Sorted: entry indexed under its text (which no entry of the index has yet).
  void Index(Entry* entry, std::uint64_t hash);

  // Entries are held by pointer so the index stays valid while they move.
  mutable std::vector<std::unique_ptr<Entry>> entries_;
  mutable size_t merged_ = 0;  // sorted: entries_[0, merged_) are in order
  // Sorted: the entries by the hash of their text, letter case ignored; open addressing in a
  // table whose size is a power of two (or empty). A list takes every name of a unit, so a map
  // with a folded copy of each text and a node for each cost more than the entries.
  struct IndexSlot {
    std::uint64_t hash = 0;
    Entry* entry = nullptr;  // nullptr: free
  };
  std::vector<IndexSlot> index_;
  size_t indexed_ = 0;
  bool sorted_;
};

// The line of text that starts at position at, without its line end (CR LF, CR or LF), and at
// moved past that line end; false when at is at the end. A NUL is an ordinary byte here.
bool NextLine(std::string_view text, size_t& at, std::string_view& line);
// Splits text into lines by the rules of StringList::SetText.
std::vector<std::string> SplitLines(std::string_view text);
// The lines of text (by the same rules), each followed by CR LF: what SetText and then Text
// give, without the list.
std::string LinesText(std::string_view text);

// The text with a leading UTF-8 byte order mark removed.
std::string_view SkipByteOrderMark(std::string_view text);

}  // namespace scrivet::platform
