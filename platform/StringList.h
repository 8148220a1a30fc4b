#pragma once
// Ordered lists of strings in which each entry can carry one owned object, plain or sorted.
//
// A sorted list keeps its entries in the order of CompareText and ignores duplicates: adding a
// text that is already present (letter case ignored) adds nothing and yields the existing entry,
// which keeps the text it was first added with; adding it with an object replaces the entry's
// object.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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
  const std::string& operator[](size_t index) const { return entries_.at(index).text; }
  const std::string& Strings(size_t index) const { return entries_.at(index).text; }
  Object* Objects(size_t index) const { return entries_.at(index).object.get(); }
  void SetObject(size_t index, std::unique_ptr<Object> object);

  // Appends (or, sorted, inserts at its place) and returns the entry's index.
  size_t Add(std::string text);
  size_t AddObject(std::string text, std::unique_ptr<Object> object);
  void Clear() { entries_.clear(); }

  // Sorted lists search by binary search, plain ones from the start; both ignore letter case.
  std::optional<size_t> IndexOf(std::string_view text) const;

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
  // Position of text in a sorted list, and whether it is there.
  std::pair<size_t, bool> Find(std::string_view text) const;

  std::vector<Entry> entries_;
  bool sorted_;
};

// Splits text into lines by the rules of StringList::SetText.
std::vector<std::string> SplitLines(std::string_view text);

// The text with a leading UTF-8 byte order mark removed.
std::string_view SkipByteOrderMark(std::string_view text);

}  // namespace platform
