#pragma once
// The text of a document as it is made: pieces appended at its end, held in chunks of a few
// megabytes. A growing string is copied whole each time it outgrows its room, so for a moment
// it needs its size twice over; chunks are never copied, so a document costs its own size and
// can be written as the chunks it is made of. Chunks of the usual size that a document gives
// back are kept for the next one (a few, whichever thread made them), so that a run of many
// units does not map, fault in and unmap fresh memory for every document.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivet::generator {

class DocumentText {
 public:
  DocumentText() = default;
  ~DocumentText() { Release(); }
  DocumentText(DocumentText&& Other) noexcept { *this = std::move(Other); }
  DocumentText& operator=(DocumentText&& Other) noexcept {
    if (this == &Other) return *this;
    Release();
    chunks_ = std::move(Other.chunks_);
    at_ = std::exchange(Other.at_, nullptr);
    end_ = std::exchange(Other.end_, nullptr);
    size_ = std::exchange(Other.size_, 0);
    Other.chunks_.clear();
    return *this;
  }

  size_t size() const { return size_; }
  // Makes room for the text to reach Total bytes without splitting what comes next.
  void reserve(size_t Total) {
    if (Total > size_ && Total - size_ > Room()) NewChunk(Total - size_);
  }
  // Room for Size more bytes in one piece, filled by the caller and then taken with Written:
  // a fill of many short pieces copies them without a look at the room for each.
  char* Place(size_t Size) {
    if (Size > Room()) NewChunk(Size);
    return at_;
  }
  void Written(size_t Size) {
    at_ += Size;
    size_ += Size;
  }
  // Copies Size bytes to To, as append does.
  static void Copy(char* To, const char* From, size_t Size) { CopyBytes(To, From, Size); }
  void append(std::string_view Text) {
    if (Text.empty()) return;
    if (Text.size() > Room()) NewChunk(Text.size());
    CopyBytes(at_, Text.data(), Text.size());
    at_ += Text.size();
    size_ += Text.size();
  }
  void append(const std::string& Text, size_t Position, size_t Length) {
    append(std::string_view(Text).substr(Position, Length));
  }
  DocumentText& operator+=(std::string_view Text) {
    append(Text);
    return *this;
  }
  DocumentText& operator+=(char C) {
    append(std::string_view(&C, 1));
    return *this;
  }

  // The chunks, in order; together the whole text.
  std::vector<std::string_view> Chunks() const;
  // Front followed by the whole text, as one string (the chunks are released as they are
  // copied).
  std::string Join(std::string_view Front = {});

 private:
  struct Chunk {
    std::unique_ptr<char[]> data;  // not initialised: pages are touched only as text comes
    size_t capacity = 0;
    size_t used = 0;  // of every chunk but the last; the last ends at at_
  };
  size_t Room() const { return static_cast<size_t>(end_ - at_); }
  // Copies Size bytes to To. A document is made of many short pieces (template text between
  // two placeholders, a name), so those of up to 32 bytes are copied by two fixed-size moves
  // that overlap in the middle, without a call into the library.
  static void CopyBytes(char* To, const char* From, size_t Size) {
    if (Size > 32) {
      std::memcpy(To, From, Size);
    } else if (Size >= 16) {
      std::memcpy(To, From, 16);
      std::memcpy(To + Size - 16, From + Size - 16, 16);
    } else if (Size >= 8) {
      std::memcpy(To, From, 8);
      std::memcpy(To + Size - 8, From + Size - 8, 8);
    } else if (Size >= 4) {
      std::memcpy(To, From, 4);
      std::memcpy(To + Size - 4, From + Size - 4, 4);
    } else {
      for (size_t i = 0; i < Size; ++i) To[i] = From[i];
    }
  }
  void NewChunk(size_t Least);
  // The text held by chunk Index.
  std::string_view Piece(size_t Index) const;
  // Gives the chunk's room back: one of the usual size to the pool, any other to the system.
  static void GiveBack(Chunk& chunk) noexcept;
  // Gives every chunk back and empties the text.
  void Release() noexcept;

  std::vector<Chunk> chunks_;
  char* at_ = nullptr;
  char* end_ = nullptr;
  size_t size_ = 0;
};

}  // namespace scrivet::generator
