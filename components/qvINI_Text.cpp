/*
 * Packs each text into one run of bytes, a length header and then the characters, and lets the
 * header's lowest bit decide whether an IniText frees it. Copying shares a borrowed block but
 * duplicates an owned one. Texts handed out by the store are borrowed, so they must not outlive
 * it.
 */
#include "components/qvINI_Text.h"

#include <cstring>

namespace scrivet::components {

size_t IniText::HeaderSize(size_t length) {
  size_t bytes = 1;
  // The owned bit is left out because it cannot change the size: 63 gives at most 127 and fits one
  // byte, 64 gives 128 and needs two.
  for (size_t n = (length << 1) >> 7; n != 0; n >>= 7) ++bytes;
  return bytes;
}

void IniText::PutHeader(unsigned char* at, size_t length, bool owned) {
  // Low bits go first, which puts the owned bit in the first byte, where Owned looks. An owned
  // text of length 100 gives 201, stored as C9 01.
  size_t n = (length << 1) | (owned ? 1 : 0);
  while (n >= 0x80) {
    *at++ = static_cast<unsigned char>(n | 0x80);
    n >>= 7;
  }
  *at = static_cast<unsigned char>(n);
}

std::string_view IniText::view() const {
  if (block_ == nullptr) return {};
  const unsigned char* at = block_;
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    n |= static_cast<size_t>(*at & 0x7F) << shift;
    if ((*at++ & 0x80) == 0) break;
  }
  return {reinterpret_cast<const char*>(at), n >> 1};
}

void IniText::Release() {
  if (Owned()) delete[] block_;
  block_ = nullptr;
}

IniText::IniText(const IniText& other) {
  if (other.Owned()) {
    *this = other.view();
  } else {
    block_ = other.block_;
  }
}

IniText& IniText::operator=(const IniText& other) {
  if (this == &other) return *this;
  if (other.Owned()) return *this = other.view();
  Release();
  block_ = other.block_;
  return *this;
}

IniText& IniText::operator=(IniText&& other) noexcept {
  if (this != &other) {
    Release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

IniText& IniText::operator=(std::string_view text) {
  // The new copy is made before the old one goes: text may be a view of it.
  unsigned char* block = nullptr;
  if (!text.empty()) {
    const size_t header = HeaderSize(text.size());
    block = new unsigned char[header + text.size()];
    PutHeader(block, text.size(), true);
    std::memcpy(block + header, text.data(), text.size());
  }
  Release();
  block_ = block;
  return *this;
}

IniText IniTextStore::Add(std::string_view text) {
  IniText result;
  if (text.empty()) return result;
  const size_t size = IniText::HeaderSize(text.size()) + text.size();
  unsigned char* at = nullptr;
  // Keeps the unused tail of a filled block below a quarter of its size.
  if (size > kBlockSize / 4) {
    // A long text gets a block of its own; the block being filled stays the last one.
    large_.emplace_back(new unsigned char[size]);
    at = large_.back().get();
  } else {
    // used_ starts at kBlockSize, so the first small text allocates a block before back() is
    // called.
    if (used_ + size > kBlockSize) {
      blocks_.emplace_back(new unsigned char[kBlockSize]);
      used_ = 0;
    }
    at = blocks_.back().get() + used_;
    used_ += size;
  }
  // With the owned bit clear, Release only drops the pointer and the store keeps the memory.
  IniText::PutHeader(at, text.size(), false);
  std::memcpy(at + IniText::HeaderSize(text.size()), text.data(), text.size());
  result.block_ = at;
  return result;
}

}  // namespace scrivet::components
