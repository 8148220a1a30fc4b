/*
 * Makes the keys of A keywords unique across documents and rewrites the A footnotes that this
 * changes. Claim has to run once per document, in input order, because the first to come keeps the
 * plain key in the shared taken_ set. RenamedKeywords and Answers then read the a_renamed and
 * a_own that Claim filled.
 */
#include "project/AKeywords.h"

#include <algorithm>

#include "project/Names.h"
#include "rtf/Links.h"

namespace scrivet::project {

size_t AKeywordTable::Claim(LinkReading& doc) {
  size_t renamed = 0;
  for (const std::string& key : doc.a_keys) {
    doc.a_own.push_back(key);
    if (taken_.insert(key).second) continue;
    // next_suffix_ remembers where the last search for this key stopped, so later documents do not
    // probe again from 2. With "x" and "x_2" taken, n moves to 3, "x_3" is claimed, and the next
    // clash on "x" starts at 4.
    for (size_t& n = next_suffix_.try_emplace(key, 2).first->second;; ++n) {
      std::string suffix = "_" + std::to_string(n);
      if (taken_.insert(key + suffix).second) {
        doc.a_renamed.emplace(key, std::move(suffix));
        ++n;
        break;
      }
    }
    ++renamed;
  }
  doc.a_keys = {};
  std::sort(doc.a_own.begin(), doc.a_own.end());
  if (!doc.a_renamed.empty()) {
    for (const AFootnote& footnote : doc.a_footnotes) {
      bool changed = false;
      const std::string keywords = RenamedKeywords(doc, footnote.keywords, changed);
      if (changed && !footnote.group.empty()) {
        doc.fixed.push_back(
            {footnote.group.begin, footnote.group.end, "{\\footnote " + keywords + "}"});
      }
    }
  }
  doc.a_footnotes = {};
  return renamed;
}

bool AKeywordTable::Answers(const LinkReading& doc, const ALinkSpot& alink) const {
  return std::any_of(alink.keys.begin(), alink.keys.end(), [&](const std::string& key) {
    return Holds(doc.a_own, key) || (!Holds(doc.left_out, key) && taken_.contains(key));
  });
}

std::string RenamedKeywords(const LinkReading& doc, const std::vector<std::string>& keywords,
                            bool& renamed) {
  std::string text;
  for (const std::string& keyword : keywords) {
    if (!text.empty()) text += ';';
    text += RtfText(keyword);
    const auto found = doc.a_renamed.find(rtf::LinkKey(keyword));
    if (found != doc.a_renamed.end()) {
      text += found->second;
      renamed = true;
    }
  }
  return text;
}

}  // namespace scrivet::project
