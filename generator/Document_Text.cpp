#include "generator/Document_Text.h"

#include <algorithm>

namespace scrivet::generator {
namespace {

constexpr size_t kChunk = size_t{4} << 20;

}  // namespace

void TDocumentText::reserve(size_t Total) {
  if (Total <= size_) return;
  const size_t more = Total - size_;
  if (!chunks_.empty() && chunks_.back().capacity() - chunks_.back().size() >= more) return;
  chunks_.emplace_back().reserve(std::max(kChunk, more));
}

void TDocumentText::append(std::string_view Text) {
  if (Text.empty()) return;
  reserve(size_ + Text.size());
  chunks_.back().append(Text);
  size_ += Text.size();
}

std::string TDocumentText::Join(std::string_view Front) {
  std::string out;
  out.reserve(Front.size() + size_);
  out.append(Front);
  for (std::string& chunk : chunks_) {
    out.append(chunk);
    std::string().swap(chunk);
  }
  chunks_.clear();
  size_ = 0;
  return out;
}

}  // namespace scrivet::generator
