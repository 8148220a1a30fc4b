#include "project/Project.h"

#include "project/Names.h"

namespace scrivet::project {

std::optional<TopicRef> Project::Find(std::string_view id) const {
  const auto found = index.find(IdKey(id));
  if (found == index.end()) return std::nullopt;
  return found->second;
}

const LinkedDocument& Project::Document(size_t document) const {
  return document == kContentsDocument ? contents_document : documents.at(document);
}

const ProjectTopic& Project::Topic(TopicRef ref) const {
  return Document(ref.document).topics.at(ref.topic);
}

}  // namespace scrivet::project
