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

#include <cstdint>
#include <string>
#include <string_view>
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
// The context string of a jump target's value is valid: the value up to an "@file" or
// ">window" after it, without a "%" or "*" in front.
bool IsValidTargetContext(std::string_view Value);

class TopicIds {
 public:
  void Clear();
  // True when Id is valid and not yet defined (it is then not recorded).
  bool IsFree(std::string_view Id);
  void Define(std::string_view Id);
  // Defines Id when it is free (true); false, and nothing defined, when it is not.
  bool Claim(std::string_view Id);
  // Makes the "#" footnotes of Text (a filled template) valid and unique, defining them, and
  // its jump targets valid.
  void Rewrite(std::string& Text);
  // Puts Target in place of every jump target of Text.
  static void Retarget(std::string& Text, std::string_view Target);

 private:
  // The ids are kept lower-cased, one after another in keys_, and found through an open
  // addressed table of their hashes: a document defines hundreds of thousands of ids, and a
  // node-based set spent more on its nodes, and on emptying its buckets for every document,
  // than on the ids.
  struct Slot {  // sixteen bytes: a large document's table is looked at out of the cache
    std::uint32_t hash = 0;  // the low half of the id's hash, which also places it
    std::uint32_t offset = 0;
    std::uint32_t size = 0;  // 0: free
    // The suffix to try first for a later definition of this id: the smallest free one is
    // never below the last one given, as ids are only ever added.
    std::uint32_t next_suffix = 2;
  };
  // Id lower-cased into folded_, and its hash.
  std::uint64_t Fold(std::string_view Id);
  // The slot of folded_ (hash Hash): the one that holds it, or the free one where it goes.
  Slot& Find(std::uint64_t Hash);
  bool Contains(std::string_view Id);
  // Id defined (Id folded into folded_ with hash Hash, and free).
  void Add(Slot& Free, std::uint64_t Hash);
  void Grow();

  // A unit defines hundreds of ids; a table of this size holds them without growing.
  static constexpr size_t kLeastSlots = 1024;
  std::string keys_;
  std::string folded_;
  std::vector<Slot> slots_ = std::vector<Slot>(kLeastSlots);
  size_t count_ = 0;
};

}  // namespace scrivet::generator
