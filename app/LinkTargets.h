#pragma once
// What a hotspot of the formatted view points at, written into its link address, and where
// that address leads in the document as its topic index knows it. The address holds the
// hotspot's hidden target text, not a topic, so every hotspot with the same target shares one
// format and the document is built in one pass, before the topics that the links lead to have
// been read; the target is read and resolved by the link rules of rtf/Links.h when the link
// is followed or pointed at.

#include <QString>
#include <QUrl>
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
  // A popup: its topic is shown in a small window over the view, which stays where it is.
  bool popup = false;
};

// Where a link address leads in the document of index.
Destination Resolve(const TopicIndex& index, const QUrl& address);

}  // namespace scrivet::rtfview
