#pragma once
// Builds a QTextDocument from the RTF reader's model the way the help reader shows a topic
// file: each run with its formatting, footnotes and hidden text left out, a ruled separator
// after every topic, hotspots as links and bitmap references as pictures.
//
// Links point inside the document: a jump or popup to the topic whose # footnote defines its
// context string (letter case ignored, the first definition wins), an ALink macro to the first
// topic whose A footnote holds one of its keywords. What cannot be followed here (a topic of
// another help file, other macros, an unknown context) gets a link that goes nowhere and a
// tooltip that says why.

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Document.h"

class QTextDocument;

namespace scrivet::rtfview {

// The anchor name of the topic on page index `page`.
QString TopicAnchor(size_t page);
// The page index a link leads to, or -1 when the link is not followed.
int LinkedPage(const QUrl& link);

struct BuiltLink {
  int start = 0;  // character positions in the document
  int end = 0;
  QUrl href;
  QString tooltip;
};

struct BuildResult {
  // Character position where each page starts in the document, -1 for a page not shown.
  std::vector<int> page_starts;
  std::vector<BuiltLink> links;
};

struct BuildOptions {
  // Folders searched for bitmap files, in order, each ending in its separator.
  std::vector<std::string> bitmap_folders;
};

// Replaces the content of out. Never throws on any model the reader produces.
BuildResult BuildDocument(const rtf::Document& model, const BuildOptions& options,
                          QTextDocument& out);

// Reads RTF bytes and builds them (see BuildDocument).
BuildResult BuildDocumentFromRtf(std::string_view bytes, const BuildOptions& options,
                                 QTextDocument& out);

// The first argument of an ALink macro split into its keywords, or nothing for another
// macro. The quotes "..." and `...' and '...' are taken off.
std::vector<std::string> ALinkKeywords(std::string_view macro);

}  // namespace scrivet::rtfview
