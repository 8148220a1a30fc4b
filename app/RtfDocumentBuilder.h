#pragma once
// Builds a QTextDocument from RTF bytes the way the help reader shows a topic file: each run
// with its formatting, footnotes and hidden text left out, a ruled separator after every topic,
// hotspots as links and bitmap references as pictures.
//
// The document is read page by page and each page is built as soon as it is read, so neither
// the whole model nor a second pass is needed. Topics are found by the positions recorded
// where they start; links name their targets (LinkTargets.h) and the topic index resolves
// them. Formats are shared between runs that look alike, so the cost stays linear in the
// document. Building runs on any thread into a document that no view shows yet.

#include <QUrl>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/TopicIndex.h"

class QTextDocument;

namespace scrivet::rtfview {

struct BuiltLink {
  int start = 0;  // character positions in the document
  int end = 0;
  QUrl href;
};

struct BuildResult {
  // Character position where each page starts in the document, -1 for a page not shown.
  std::vector<int> page_starts;
  std::vector<BuiltLink> links;
  TopicIndex topics;
  bool cancelled = false;  // stopped before the end: the document is incomplete
};

struct BuildOptions {
  // Folders searched for bitmap files, in order, each ending in its separator.
  std::vector<std::string> bitmap_folders;
};

// Replaces the content of out with the document of bytes. Never throws on any input; a stop
// requested through stop ends the build early with `cancelled` set.
BuildResult BuildDocumentFromRtf(std::string_view bytes, const BuildOptions& options,
                                 QTextDocument& out, std::stop_token stop = {});

// The index of the page whose topic holds the character position, or -1 before the first.
int PageAt(const BuildResult& built, int position);

}  // namespace scrivet::rtfview
