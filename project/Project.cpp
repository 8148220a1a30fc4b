/*
 * Puts a linked document together from its generated bytes and its edits, and finds topics by id
 * or by reference. The generated bytes are never changed: the edits are applied only while the
 * pieces are listed.
 */
#include "project/Project.h"

#include <algorithm>

#include "platform/ParallelFor.h"
#include "platform/Text.h"

namespace scrivet::project {

// The edits must be in order, free of overlaps and inside the generated bytes, as JoinEdits leaves
// them; otherwise edit.begin - pos would wrap around. "abcdef" with bytes 1 to 3 replaced by "X"
// gives "a", "X", "def". The views hold only while the document stays alive and unchanged.
std::vector<std::string_view> LinkedDocument::Pieces() const {
  const std::string_view bytes = generated;
  std::vector<std::string_view> pieces;
  pieces.reserve(2 * edits.size() + 1);
  size_t pos = 0;
  for (const Edit& edit : edits) {
    pieces.push_back(bytes.substr(pos, edit.begin - pos));
    pieces.push_back(edit.text);
    pos = edit.end;
  }
  pieces.push_back(bytes.substr(pos));
  return pieces;
}

std::string LinkedDocument::Linked() const {
  std::string out;
  out.reserve(generated.size());
  for (const std::string_view piece : Pieces()) out += piece;
  return out;
}

std::vector<size_t> LargestFirst(const std::vector<LinkedDocument>& documents) {
  return platform::LargestFirst(documents.size(),
                                [&](size_t d) { return documents[d].generated.size(); });
}

// A linear search, contents topics first, then the documents in input order; the first match wins.
std::optional<TopicRef> Project::Find(std::string_view id) const {
  const auto defines = [&](const ProjectTopic& topic) {
    return std::any_of(topic.ids.begin(), topic.ids.end(),
                       [&](const std::string& own) { return platform::SameText(own, id); });
  };
  for (size_t t = 0; t < contents_document.topics.size(); ++t) {
    if (defines(contents_document.topics[t])) return TopicRef{kContentsDocument, t};
  }
  for (size_t d = 0; d < documents.size(); ++d) {
    for (size_t t = 0; t < documents[d].topics.size(); ++t) {
      if (defines(documents[d].topics[t])) return TopicRef{d, t};
    }
  }
  return std::nullopt;
}

// kContentsDocument is a marker, not an index; any other value out of range makes at() throw.
const LinkedDocument& Project::Document(size_t document) const {
  return document == kContentsDocument ? contents_document : documents.at(document);
}

const ProjectTopic& Project::Topic(TopicRef ref) const {
  return Document(ref.document).topics.at(ref.topic);
}

}  // namespace scrivet::project
