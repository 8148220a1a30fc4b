#include "generator/Topic_Ids.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "generator/Rtf_Escape.h"
#include "generator/Text_Views.h"
#include "platform/Text.h"

namespace scrivet::generator {

namespace {

constexpr size_t kMaxContextLength = 255;
constexpr std::string_view kFootnote = "#{\\footnote";

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigitChar(char c) {
  return c >= '0' && c <= '9';
}

// A table rather than four tests: every byte of every id and jump target is looked at.
constexpr auto kContextChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c) {
    chars[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9') || c == '_' || c == '.';
  }
  return chars;
}();

bool IsContextChar(char c) {
  return kContextChars[static_cast<unsigned char>(c)];
}

// The end of RTF text from At: the first "}" that no backslash escapes and that closes no group
// opened in the text.
size_t TextEnd(std::string_view Text, size_t At) {
  int depth = 0;
  while (At < Text.size()) {
    if (Text[At] == '\\' && At + 1 < Text.size()) {
      At += 2;
    } else if (Text[At] == '}' && depth-- == 0) {
      return At;
    } else {
      if (Text[At] == '{') ++depth;
      ++At;
    }
  }
  return At;
}

// Text holds a group of its own (a "{" that no backslash escapes): it is left as it is.
bool HoldsGroup(std::string_view Text) {
  for (size_t at = 0; at < Text.size(); ++at) {
    if (Text[at] == '\\') {
      ++at;
    } else if (Text[at] == '{') {
      return true;
    }
  }
  return false;
}

// At is a "\v" control word that turns hidden text on ("\v0" turns it off).
bool IsHiddenOn(std::string_view Text, size_t At) {
  if (At + 1 >= Text.size() || Text[At] != '\\' || Text[At + 1] != 'v') return false;
  if (At + 2 >= Text.size()) return true;
  const char after = Text[At + 2];
  if (IsLetter(after)) return false;
  return !(after == '0' && (At + 3 >= Text.size() || !IsDigitChar(Text[At + 3])));
}

// Where the target text of the hidden group at At ("\v") begins: after the control words that
// follow it.
size_t TargetBegin(std::string_view Text, size_t At) {
  size_t begin = ControlWordEnd(Text, At);
  while (begin + 1 < Text.size() && Text[begin] == '\\' && IsLetter(Text[begin + 1])) {
    begin = ControlWordEnd(Text, begin);
  }
  return begin;
}

// A jump target with its context string made valid; "%"/"*" in front and "@file"/">window"
// after are kept.
std::string ValidTarget(std::string_view Target) {
  std::string_view prefix;
  if (!Target.empty() && (Target.front() == '%' || Target.front() == '*')) {
    prefix = Target.substr(0, 1);
    Target.remove_prefix(1);
  }
  int depth = 0;
  size_t end = 0;
  for (; end < Target.size(); ++end) {
    const char c = Target[end];
    if (c == '\\' && end + 1 < Target.size()) {
      ++end;
      continue;
    }
    if (c == '@' || (c == '>' && depth == 0)) break;
    if (c == '<') ++depth;
    if (c == '>') --depth;
  }
  std::string out(prefix);
  out += ValidContext(TrimmedView(Target.substr(0, end)));
  out += Target.substr(end);
  return out;
}

}  // namespace

IdPatterns FindIdPatterns(std::string_view Template) {
  IdPatterns found;
  for (size_t at = 0; at < Template.size(); ++at) {
    if (Template.compare(at, kFootnote.size(), kFootnote) == 0) {
      const size_t begin = at + kFootnote.size();
      const size_t end = TextEnd(Template, begin);
      found.footnotes.emplace_back(TrimmedView(Template.substr(begin, end - begin)));
      at = end;
    } else if (Template[at] == '\\' && IsHiddenOn(Template, at)) {
      const size_t begin = TargetBegin(Template, at);
      const size_t end = TextEnd(Template, begin);
      std::string_view target = TrimmedView(Template.substr(begin, end - begin));
      // A "%" in front may be a placeholder: the prefix is looked at once the target is filled.
      if (!target.empty() && target.front() != '!') found.targets.emplace_back(target);
      at = end;
    } else if (Template[at] == '\\') {
      ++at;  // an escaped character or the first letter of a control word
    }
  }
  return found;
}

std::string FirstFootnoteId(std::string_view Text) {
  const size_t at = Text.find(kFootnote);
  if (at == std::string_view::npos) return {};
  const size_t begin = at + kFootnote.size();
  const size_t end = TextEnd(Text, begin);
  if (end >= Text.size()) return {};
  return std::string(TrimmedView(Text.substr(begin, end - begin)));
}

std::string ValidContext(std::string_view Escaped) {
  std::string out;
  out.reserve(Escaped.size());
  size_t count = 0;
  for (size_t at = 0; at < Escaped.size() && count < kMaxContextLength; ++count) {
    const char c = Escaped[at];
    if (c != '\\' || at + 1 >= Escaped.size()) {
      out += IsContextChar(c) ? c : '_';
      ++at;
      continue;
    }
    const char d = Escaped[at + 1];
    if (d == '\'') {
      at += 4;  // \'hh
    } else if (d == 'u' && at + 2 < Escaped.size() &&
               (IsDigitChar(Escaped[at + 2]) || Escaped[at + 2] == '-')) {
      at += 3;
      while (at < Escaped.size() && IsDigitChar(Escaped[at])) ++at;
      if (at < Escaped.size()) ++at;  // the fallback character
    } else if (IsLetter(d)) {
      at = ControlWordEnd(Escaped, at);
    } else {
      at += 2;  // \\, \{, \}
    }
    out += '_';
  }
  return out;
}

namespace {

// How many bytes at the start of Text may stand in a context string.
size_t ContextRun(std::string_view Text) {
  size_t at = 0;
  while (at < Text.size() && IsContextChar(Text[at])) ++at;
  return at;
}

}  // namespace

bool IsValidContext(std::string_view Escaped) {
  return Escaped.size() <= kMaxContextLength && ContextRun(Escaped) == Escaped.size();
}

std::uint64_t TopicIds::Fold(std::string_view Id) {
  // Folded and hashed in one pass, as NoCaseHash hashes.
  folded_.resize(Id.size());
  char* const out = folded_.data();
  std::uint64_t hash = platform::kNoCaseHashStart;
  size_t at = 0;
  for (; at + 8 <= Id.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, Id.data() + at, 8);
    word = platform::LowerCaseBytes(word);
    std::memcpy(out + at, &word, 8);
    hash = platform::NoCaseHashStep(hash, word);
  }
  if (at < Id.size()) {
    const std::uint64_t word =
        platform::LowerCaseBytes(platform::LoadBytes(Id.data() + at, Id.size() - at));
    for (size_t i = at; i < Id.size(); ++i) out[i] = LowerAscii(Id[i]);
    hash = platform::NoCaseHashStep(hash, word);
  }
  return platform::NoCaseHashEnd(hash);
}

TopicIds::Slot& TopicIds::Find(std::uint64_t Hash) {
  const size_t mask = slots_.size() - 1;
  for (size_t at = Hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.size == 0) return slot;
    if (slot.hash == static_cast<std::uint32_t>(Hash) && slot.size == folded_.size() &&
        keys_.compare(slot.offset, slot.size, folded_) == 0) {
      return slot;
    }
  }
}

bool TopicIds::Contains(std::string_view Id) {
  return Find(Fold(Id)).size != 0;
}

void TopicIds::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.size == 0) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].size != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

bool IsValidTargetContext(std::string_view Value) {
  if (!Value.empty() && (Value.front() == '%' || Value.front() == '*')) Value.remove_prefix(1);
  const size_t end = ContextRun(Value);
  return end <= kMaxContextLength &&
         (end == Value.size() || Value[end] == '@' || Value[end] == '>');
}

void TopicIds::Clear() {
  // Emptying costs the table's size: one sized for a large document is made small again, so a
  // run over many units costs each unit its own ids, not the largest unit's.
  if (slots_.size() > kLeastSlots && slots_.size() > count_ * 8) {
    slots_.assign(std::max(kLeastSlots, std::bit_ceil(count_ * 2)), Slot());
  } else if (count_ > 0) {
    std::fill(slots_.begin(), slots_.end(), Slot());
  }
  keys_.clear();
  count_ = 0;
}

bool TopicIds::IsFree(std::string_view Id) {
  if (Id.empty()) return true;
  return IsValidContext(Id) && !Contains(Id);
}

void TopicIds::Define(std::string_view Id) {
  if (Id.empty()) return;
  const std::uint64_t hash = Fold(Id);
  Slot& slot = Find(hash);
  if (slot.size == 0) Add(slot, hash);
}

bool TopicIds::Claim(std::string_view Id) {
  if (Id.empty()) return true;
  if (!IsValidContext(Id)) return false;
  const std::uint64_t hash = Fold(Id);
  Slot& slot = Find(hash);
  if (slot.size != 0) return false;
  Add(slot, hash);
  return true;
}

void TopicIds::Add(Slot& Free, std::uint64_t Hash) {
  Free = {static_cast<std::uint32_t>(Hash), static_cast<std::uint32_t>(keys_.size()),
          static_cast<std::uint32_t>(folded_.size())};
  keys_ += folded_;
  if (++count_ * 2 > slots_.size()) Grow();
}

namespace {

// The first "#" or "\\" of Text from At on (or its end), eight bytes at a time: most of a
// filled template lies between its control words.
size_t NextMark(std::string_view Text, size_t At) {
  for (; At + 8 <= Text.size(); At += 8) {
    std::uint64_t word;
    std::memcpy(&word, Text.data() + At, 8);
    const std::uint64_t found =
        platform::BytesEqualTo(word, '#') | platform::BytesEqualTo(word, '\\');
    if (found != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return At + static_cast<size_t>(std::countr_zero(found)) / 8;
      }
      break;
    }
  }
  while (At < Text.size() && Text[At] != '#' && Text[At] != '\\') ++At;
  return At;
}

// Text with the id of each "#" footnote put through Id and each jump target (not a macro, not a
// group) through Target; everything else is copied as it is.
template <typename IdEdit, typename TargetEdit>
std::string Edited(std::string_view text, IdEdit Id, TargetEdit Target) {
  std::string out;
  out.reserve(text.size() + 16);
  // Text that needs no edit is copied in runs: from run up to the next footnote or jump target.
  // Only the places of a "#" or a "\\" are looked at; an escape takes the character after it.
  size_t run = 0;
  for (size_t at = 0; at < text.size(); at = NextMark(text, at)) {
    if (text[at] == '#' && text.compare(at, kFootnote.size(), kFootnote) == 0) {
      size_t begin = at + kFootnote.size();
      while (begin < text.size() && text[begin] == ' ') ++begin;
      const size_t end = TextEnd(text, begin);
      out.append(text.substr(run, begin - run));
      const std::string_view id = TrimmedView(text.substr(begin, end - begin));
      if (id.empty() || HoldsGroup(id)) {
        out.append(text.substr(begin, end - begin));
      } else {
        out += Id(id);
      }
      at = run = end;
    } else if (text[at] == '\\' && IsHiddenOn(text, at)) {
      const size_t begin = TargetBegin(text, at);
      const size_t end = TextEnd(text, begin);
      out.append(text.substr(run, begin - run));
      const std::string_view target = text.substr(begin, end - begin);
      if (TrimmedView(target).empty() || TrimmedView(target).front() == '!' || HoldsGroup(target)) {
        out.append(target);
      } else {
        out += Target(TrimmedView(target));
      }
      at = run = end;
    } else if (text[at] == '\\' && at + 1 < text.size()) {
      at += 2;
    } else {
      ++at;
    }
  }
  out.append(text.substr(run));
  return out;
}

}  // namespace

void TopicIds::Rewrite(std::string& Text) {
  Text = Edited(
      Text,
      [&](std::string_view id) {
        const std::string valid = ValidContext(id);
        const std::uint64_t base_hash = Fold(valid);
        Slot& base = Find(base_hash);
        if (base.size == 0) {
          Add(base, base_hash);
          return valid;
        }
        std::uint32_t n = base.next_suffix;
        std::string unique;
        for (;; ++n) {
          unique = valid + "_" + std::to_string(n);
          const std::uint64_t hash = Fold(unique);
          if (Slot& probe = Find(hash); probe.size == 0) {
            Add(probe, hash);
            break;
          }
        }
        // Found again: the Add may have grown the table.
        Fold(valid);
        Find(base_hash).next_suffix = n + 1;
        return unique;
      },
      [](std::string_view target) { return ValidTarget(target); });
}

void TopicIds::Retarget(std::string& Text, std::string_view Target) {
  // Footnotes are copied as they stand; the ids of a fill are made by Rewrite.
  Text = Edited(
      Text, [](std::string_view id) { return std::string(id); },
      [&](std::string_view) { return std::string(Target); });
}

}  // namespace scrivet::generator
