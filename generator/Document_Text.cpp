/*
 * Manages the chunks of a growing document and a process-wide pool that recycles those of 4 MiB.
 * Only the last chunk is open: its end is at_, while earlier ones carry a recorded length, and
 * Piece hides that difference. The pool has a mutex because documents on different threads share
 * it.
 */
#include "generator/Document_Text.h"

#include <algorithm>
#include <mutex>

namespace scrivet::generator {
namespace {

constexpr size_t kChunk = size_t{4} << 20;
// Chunks kept for reuse: enough for the documents that a few workers have in hand at once.
constexpr size_t kPooled = 8;

// Chunks of kChunk bytes given back by earlier documents.
class ChunkPool {
 public:
  std::unique_ptr<char[]> Take() {
    {
      // The inner scope drops the lock before a fresh chunk is allocated, so other threads need
      // not wait for that.
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<char[]> chunk = std::move(free_.back());
        free_.pop_back();
        return chunk;
      }
    }
    return std::unique_ptr<char[]>(new char[kChunk]);
  }
  void Give(std::unique_ptr<char[]> chunk) noexcept {
    std::lock_guard lock(mutex_);
    if (free_.size() < kPooled) free_.push_back(std::move(chunk));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<char[]>> free_;
};

ChunkPool& Pool() {
  static ChunkPool* pool = new ChunkPool;  // never destroyed: documents may outlive statics
  return *pool;
}

}  // namespace

void DocumentText::NewChunk(size_t Least) {
  // This must precede emplace_back, while back() is still the chunk at_ points into.
  if (!chunks_.empty()) chunks_.back().used = static_cast<size_t>(at_ - chunks_.back().data.get());
  Chunk& chunk = chunks_.emplace_back();
  // A request above 4 MiB gets exactly its size; such a chunk is later freed, not pooled.
  chunk.capacity = std::max(kChunk, Least);
  chunk.data =
      chunk.capacity == kChunk ? Pool().Take() : std::unique_ptr<char[]>(new char[chunk.capacity]);
  at_ = chunk.data.get();
  end_ = at_ + chunk.capacity;
}

void DocumentText::GiveBack(Chunk& chunk) noexcept {
  if (chunk.data && chunk.capacity == kChunk) {
    Pool().Give(std::move(chunk.data));
  } else {
    chunk.data.reset();
  }
}

void DocumentText::Release() noexcept {
  for (Chunk& chunk : chunks_) GiveBack(chunk);
  chunks_.clear();
  at_ = end_ = nullptr;
  size_ = 0;
}

std::string_view DocumentText::Piece(size_t Index) const {
  const char* data = chunks_[Index].data.get();
  return {data, Index + 1 < chunks_.size() ? chunks_[Index].used : static_cast<size_t>(at_ - data)};
}

std::vector<std::string_view> DocumentText::Chunks() const {
  std::vector<std::string_view> pieces;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    // The last piece is empty when reserve opened a chunk that nothing was written to.
    if (const std::string_view piece = Piece(i); !piece.empty()) pieces.push_back(piece);
  }
  return pieces;
}

std::string DocumentText::Join(std::string_view Front) {
  std::string out;
  out.reserve(Front.size() + size_);
  out.append(Front);
  for (size_t i = 0; i < chunks_.size(); ++i) {
    out.append(Piece(i));
    // Giving back leaves data null, so the Release after the loop finds no memory to return and
    // just resets the fields.
    GiveBack(chunks_[i]);
  }
  Release();
  return out;
}

}  // namespace scrivet::generator
