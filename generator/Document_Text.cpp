#include "generator/Document_Text.h"

#include <algorithm>

namespace scrivet::generator {
namespace {

constexpr size_t kChunk = size_t{4} << 20;

}  // namespace

void DocumentText::NewChunk(size_t Least) {
  if (!chunks_.empty()) chunks_.back().used = static_cast<size_t>(at_ - chunks_.back().data.get());
  const size_t capacity = std::max(kChunk, Least);
  Chunk& chunk = chunks_.emplace_back();
  chunk.data.reset(new char[capacity]);
  at_ = chunk.data.get();
  end_ = at_ + capacity;
}

std::vector<std::string_view> DocumentText::Chunks() const {
  std::vector<std::string_view> pieces;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const char* data = chunks_[i].data.get();
    const size_t used = i + 1 < chunks_.size() ? chunks_[i].used : static_cast<size_t>(at_ - data);
    if (used > 0) pieces.emplace_back(data, used);
  }
  return pieces;
}

std::string DocumentText::Join(std::string_view Front) {
  std::string out;
  out.reserve(Front.size() + size_);
  out.append(Front);
  const std::vector<std::string_view> pieces = Chunks();
  for (size_t i = 0; i < pieces.size(); ++i) {
    out.append(pieces[i]);
    chunks_[i].data.reset();
  }
  chunks_.clear();
  at_ = end_ = nullptr;
  size_ = 0;
  return out;
}

}  // namespace scrivet::generator
