#pragma once
// The A keywords of a project, unique per document as context strings are: an A keyword that an
// earlier document has takes the smallest free suffix "_2", "_3", ... in the A footnotes and in
// the ALinks of its own document, so an ALink finds the topics of its own unit only.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/LinkReading.h"

namespace scrivet::project {

class AKeywordTable {
 public:
  // Claims the A keywords of the next document in input order: fills doc.a_own and
  // doc.a_renamed and puts the rewritten A footnotes into doc.fixed. Returns how many it renamed.
  size_t Claim(LinkReading& doc);
  // Whether an A keyword answers one of the ALink's keywords: one of its own document, or for a
  // keyword its document has not (and did not leave out), one of another document.
  bool Answers(const LinkReading& doc, const ALinkSpot& alink) const;

 private:
  std::unordered_set<std::string> taken_;                // the keys of the A keywords, renamed
  std::unordered_map<std::string, size_t> next_suffix_;  // by the key of an A keyword
};

// The keywords as RTF text joined by ";", each renamed as doc's own A keywords were; renamed
// tells whether one was.
std::string RenamedKeywords(const LinkReading& doc, const std::vector<std::string>& keywords,
                            bool& renamed);

}  // namespace scrivet::project
