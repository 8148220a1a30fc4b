#pragma once
// The context strings of one document, valid and unique. A valid context string holds only
// ASCII letters, digits, "_" and "." (every other character of a name becomes "_", at most 255
// characters); a unique one is defined once in the document, letter case ignored (a later
// definition gets the smallest free suffix "_2", "_3", ...). Jumps keep going to the first
// definition; their targets are made valid the same way, keeping a "%" or "*" in front and an
// "@file" or ">window" after.
//
// Names go into the document RTF-escaped, so the text looked at is RTF: "\'hh", "\uN?" and an
// escaped "\", "{" or "}" each stand for one character.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace scrivet::generator {

// The places of a template's own "#" footnotes and jump targets, as template text: each is
// filled like the template, and what comes out tells whether the filled template needs
// rewriting.
struct IdPatterns {
  std::vector<std::string> footnotes;
  std::vector<std::string> targets;  // macros ("!...") left out
};
IdPatterns FindIdPatterns(std::string_view Template);

// The id of the first "#" footnote of Text; empty when it has none.
std::string FirstFootnoteId(std::string_view Text);

// Every character of Escaped (RTF text) that is not valid in a context string made "_".
std::string ValidContext(std::string_view Escaped);
bool IsValidContext(std::string_view Escaped);

class TopicIds {
 public:
  void Clear();
  // True when Id is valid and not yet defined (it is then not recorded).
  bool IsFree(std::string_view Id) const;
  void Define(std::string_view Id);
  // Makes the "#" footnotes of Text (a filled template) valid and unique, defining them, and
  // its jump targets valid.
  void Rewrite(std::string& Text);
  // Puts Target in place of every jump target of Text.
  static void Retarget(std::string& Text, std::string_view Target);

 private:
  // Letter case ignored, looked up by views.
  struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view Id) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
  };
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> defined_;
};

}  // namespace scrivet::generator
