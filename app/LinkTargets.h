#pragma once
// What a hotspot of the formatted view points at, written into its link address, and where
// that address leads in the document as its topic index knows it. The address names the
// target (a context string, the keywords of an ALink macro, a topic of another help file, a
// macro), not a topic, so every hotspot with the same target shares one format and the
// document is built in one pass, before the topics that the links lead to have been read.

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

#include "app/TopicIndex.h"
#include "rtf/HelpTopics.h"

namespace scrivet::rtfview {

// The link address of a hotspot whose hidden text was read into link.
QUrl LinkAddress(const rtf::Link& link);

struct Destination {
  // The pages the link can lead to: none, one (followed at once) or several (offered).
  std::vector<size_t> pages;
  // What the link does, as its tooltip says; for a link that leads nowhere, why.
  QString description;
  // An ALink macro: the pages hold its keywords.
  bool keyword_link = false;
};

// Where a link address leads in the document of index.
Destination Resolve(const TopicIndex& index, const QUrl& address);

// The first argument of an ALink macro split into its keywords, or nothing for another
// macro. The quotes "..." and `...' and '...' are taken off.
std::vector<std::string> ALinkKeywords(std::string_view macro);

}  // namespace scrivet::rtfview
