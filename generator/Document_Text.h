#pragma once
// The text of a document as it is made: pieces appended at its end, held in chunks of a few
// megabytes. A growing string is copied whole each time it outgrows its room, so for a moment
// it needs its size twice over; chunks are never copied, so a document costs its own size and
// can be written as the chunks it is made of.

#include <string>
#include <string_view>
#include <vector>

namespace scrivet::generator {

class TDocumentText {
 public:
  size_t size() const { return size_; }
  // Makes room for the text to reach Total bytes without splitting what comes next.
  void reserve(size_t Total);
  void append(std::string_view Text);
  void append(const std::string& Text, size_t Position, size_t Length) {
    append(std::string_view(Text).substr(Position, Length));
  }
  TDocumentText& operator+=(std::string_view Text) {
    append(Text);
    return *this;
  }
  TDocumentText& operator+=(char C) {
    append(std::string_view(&C, 1));
    return *this;
  }

  // The chunks, in order; together the whole text.
  const std::vector<std::string>& Chunks() const { return chunks_; }
  // Front followed by the whole text, as one string (the chunks are released as they are
  // copied).
  std::string Join(std::string_view Front = {});

 private:
  std::vector<std::string> chunks_;
  size_t size_ = 0;
};

}  // namespace scrivet::generator
