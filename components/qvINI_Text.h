#pragma once
// The compact text of the settings component. A loaded file's keys and values live once in a
// store of large blocks; an entry's texts are single pointers into it, so the several values
// of an entry that hold the same text share it. A text set by a write owns its own copy and
// gives it back when it changes again.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace scrivet::components {

// One text: empty, borrowed from an IniTextStore, or owned. It points at a length header
// (a little-endian base-128 number holding length * 2 + owned) followed by the bytes.
class IniText {
 public:
  IniText() = default;
  ~IniText() { Release(); }
  IniText(const IniText& other);
  IniText(IniText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  IniText& operator=(const IniText& other);
  IniText& operator=(IniText&& other) noexcept;
  // Sets an owned copy of text.
  IniText& operator=(std::string_view text);

  std::string_view view() const;
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return block_ == nullptr || view().empty(); }

  friend bool operator==(const IniText& a, const IniText& b) { return a.view() == b.view(); }
  friend bool operator==(const IniText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const IniText& text) {
    return out << text.view();
  }

 private:
  friend class IniTextStore;
  static size_t HeaderSize(size_t length);
  static void PutHeader(unsigned char* at, size_t length, bool owned);
  bool Owned() const { return block_ != nullptr && (block_[0] & 1) != 0; }
  void Release();

  unsigned char* block_ = nullptr;
};

// A mark that is either set ("W") or clear (""): one byte instead of a string.
class IniMark {
 public:
  bool empty() const { return !set_; }
  void clear() { set_ = false; }
  void mark() { set_ = true; }
  std::string_view view() const { return set_ ? "W" : ""; }

  friend bool operator==(const IniMark& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const IniMark& m) { return out << m.view(); }

 private:
  bool set_ = false;
};

// Texts that live as long as the store: appended into large blocks, never freed one by one.
class IniTextStore {
 public:
  IniText Add(std::string_view text);

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  std::vector<std::unique_ptr<unsigned char[]>> large_;
  size_t used_ = kBlockSize;  // in the last block
};

}  // namespace scrivet::components
