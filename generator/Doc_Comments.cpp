#include "generator/Doc_Comments.h"

#include <algorithm>
#include <optional>

#include "generator/Description_Text.h"
#include "generator/Text_Views.h"

namespace scrivet::generator {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordByte(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

using description_text::EndOfSpacedRun;
using description_text::IsBlank;
using description_text::RichText;
using description_text::Trimmed;

// One entry of the parameter or exceptions list.
struct Entry {
  std::string name;  // escaped; empty for an exception, whose name is a reference
  RichText label;
  RichText text;
};

// A tag <name attributes> or </name> or <name/> at Text[At], or none when the text there is no
// well-formed tag whose name begins with a lower-case letter (so "a < b" or "TList<T>" stay
// text).
struct Tag {
  std::string_view name;
  bool closing = false;
  bool empty = false;  // <name/>
  // The first attributes (the tags read take one); any further ones are passed over.
  static constexpr size_t kKept = 4;
  std::pair<std::string_view, std::string_view> attributes[kKept];
  size_t attribute_count = 0;
  size_t end = 0;  // just after the ">"

  std::string_view Attribute(std::string_view key) const {
    for (size_t i = 0; i < attribute_count; ++i) {
      if (attributes[i].first == key) return attributes[i].second;
    }
    return {};
  }
};

// The longest tag and the longest "@name(...)" argument read: a "<" or "@code(" that is not
// closed within them is text, so that a comment of many unclosed ones is read in linear time.
constexpr size_t kLongest = 4096;

std::optional<Tag> ReadTag(std::string_view text, size_t at) {
  text = text.substr(0, std::min(text.size(), at + kLongest));
  Tag tag;
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  if (i >= text.size() || text[i] < 'a' || text[i] > 'z') return std::nullopt;
  const size_t name = i;
  while (i < text.size() && (IsWordByte(text[i]) || text[i] == '-' || text[i] == ':')) ++i;
  tag.name = text.substr(name, i - name);
  for (;;) {
    const size_t before = i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>') break;
    if (text.substr(i, 2) == "/>") {
      tag.empty = true;
      ++i;
      break;
    }
    if (i == before || tag.closing) return std::nullopt;  // attributes stand after a blank
    const size_t key = i;
    while (i < text.size() && (IsWordByte(text[i]) || text[i] == '-' || text[i] == ':')) ++i;
    if (i == key) return std::nullopt;
    const std::string_view key_text = text.substr(key, i - key);
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const size_t close = text.find(text[i], i + 1);
    if (close == npos) return std::nullopt;
    if (tag.attribute_count < Tag::kKept) {
      tag.attributes[tag.attribute_count++] = {key_text, text.substr(i + 1, close - i - 1)};
    }
    i = close + 1;
  }
  tag.end = i + 1;
  return tag;
}

// Reads the words of one comment into the parts of its description.
class CommentReader {
 public:
  CommentReader(std::string_view Text, const RtfEscaper& Escape)
      : text_(Text),
        escape_(Escape),
        description_(Escape),
        returns_(Escape),
        remarks_(Escape),
        see_also_(Escape),
        target_(&description_) {}

  Description Read() {
    while (at_ < text_.size()) {
      const size_t next = NextMark();
      target_->Words(text_.substr(at_, next - at_));
      at_ = next;
      if (at_ >= text_.size()) break;
      if (text_[at_] == '<' ? !XmlTag() : !AtTag()) {
        target_->Words(text_.substr(at_, 1));
        ++at_;
      }
    }
    return Written();
  }

 private:
  // The next "<" or an "@" that does not stand inside a word (an address stays text).
  size_t NextMark() const {
    for (size_t i = at_; i < text_.size(); ++i) {
      if (text_[i] == '<') return i;
      if (text_[i] == '@' && (i == 0 || !IsWordByte(text_[i - 1]))) return i;
    }
    return text_.size();
  }

  // The text up to the closing tag of Name, which is passed; all that is left without one.
  std::string_view Inner(std::string_view name) {
    const std::string close = "</" + std::string(name) + ">";
    const size_t end = text_.find(close, at_);
    const std::string_view inner = text_.substr(at_, end == npos ? text_.size() - at_ : end - at_);
    at_ = end == npos ? text_.size() : end + close.size();
    return inner;
  }

  // A new entry of the list. Where text went before is left for it: no pointer into the list
  // is kept across this call.
  Entry& NewEntry(std::vector<Entry>& list) {
    return list.emplace_back(Entry{{}, RichText(escape_), RichText(escape_)});
  }

  bool XmlTag() {
    if (text_.substr(at_, 4) == "<!--") {
      const size_t end = text_.find("-->", at_ + 4);
      at_ = end == npos ? text_.size() : end + 3;
      return true;
    }
    const std::optional<Tag> tag = ReadTag(text_, at_);
    if (!tag) return false;
    at_ = tag->end;
    const std::string_view name = tag->name;
    if (name == "summary" || name == "param" || name == "typeparam" || name == "returns" ||
        name == "remarks" || name == "exception") {
      target_ = &description_;
      if (tag->closing || tag->empty) return true;
      if (name == "returns") target_ = &returns_;
      if (name == "remarks") target_ = &remarks_;
      if (name == "param" || name == "typeparam") {
        Entry& entry = NewEntry(params_);
        escape_.AppendTo(entry.name, Trimmed(tag->Attribute("name")));
        target_ = &entry.text;
      }
      if (name == "exception") {
        Entry& entry = NewEntry(exceptions_);
        entry.label.Reference(tag->Attribute("cref"), {});
        target_ = &entry.text;
      }
    } else if (name == "para" || name == "br" || name == "p" || name == "item" ||
               name == "listheader") {
      target_->Break();
    } else if (name == "example" || name == "list" || name == "term" || name == "description" ||
               name == "value" || name == "note") {
      target_->Space();  // blocks of their own: their text is no part of the word before
    } else if (tag->closing) {
      // The end of a tag read whole, or of an unknown one: nothing to write.
    } else if (name == "c" || name == "b" || name == "i") {
      const std::string_view inner = tag->empty ? std::string_view() : Inner(name);
      target_->Styled(name == "c" ? "{\\f1 " : name == "b" ? "{\\b " : "{\\i ", inner);
    } else if (name == "code") {
      if (!tag->empty) CodeBlock(Inner(name));
    } else if (name == "see" || name == "seealso") {
      const std::string_view inner = tag->empty ? std::string_view() : Inner(name);
      RichText& into = name == "see" ? *target_ : see_also_;
      if (name == "seealso") into.Break();
      if (!tag->Attribute("cref").empty()) {
        into.Reference(tag->Attribute("cref"), inner);
      } else if (!tag->Attribute("langword").empty()) {
        into.Styled("{\\f1 ", tag->Attribute("langword"));
      } else {
        into.Words(Trimmed(inner).empty() ? tag->Attribute("href") : inner);
      }
    } else if (name == "paramref" || name == "typeparamref") {
      target_->Styled("{\\i ", tag->Attribute("name"));
    }
    return true;
  }

  // The lines of a <code> block, their common indentation taken off, each in the code font.
  void CodeBlock(std::string_view code) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
      const size_t end = code.find('\n', start);
      std::string_view line = code.substr(start, end == npos ? npos : end - start);
      while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
      lines.push_back(line);
      if (end == npos) break;
      start = end + 1;
    }
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    size_t common = npos;
    for (std::string_view line : lines) {
      if (!line.empty()) common = std::min(common, line.find_first_not_of(" \t"));
    }
    for (std::string_view line : lines) {
      target_->CodeLine(line.empty() ? line : line.substr(common));
    }
  }

  // The text of "(...)" at at_, its inner parentheses balanced; none without its ")".
  std::optional<std::string_view> Argument() {
    if (at_ >= text_.size() || text_[at_] != '(') return std::nullopt;
    int depth = 0;
    const size_t end = std::min(text_.size(), at_ + kLongest);
    for (size_t i = at_; i < end; ++i) {
      if (text_[i] == '(') ++depth;
      if (text_[i] == ')' && --depth == 0) {
        const std::string_view inner = text_.substr(at_ + 1, i - at_ - 1);
        at_ = i + 1;
        return inner;
      }
    }
    return std::nullopt;
  }

  // The next word after blanks (up to a blank).
  std::string_view Word() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  bool AtTag() {
    const size_t start = at_;
    if (text_.substr(at_, 2) == "@@") {
      target_->Words("@");
      at_ += 2;
      return true;
    }
    size_t end = at_ + 1;
    while (end < text_.size() && IsLetter(text_[end])) ++end;
    const std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
    if (name.empty()) return false;
    at_ = end;
    if (SameNoCase(name, "param") || SameNoCase(name, "raises") || SameNoCase(name, "exception")) {
      const bool param = SameNoCase(name, "param");
      Entry& entry = NewEntry(param ? params_ : exceptions_);
      const std::string_view word = Word();
      if (param) {
        escape_.AppendTo(entry.name, word);
      } else {
        entry.label.Reference(word, {});
      }
      target_ = &entry.text;
    } else if (SameNoCase(name, "returns") || SameNoCase(name, "return")) {
      target_ = &returns_;
    } else if (SameNoCase(name, "abstract")) {
      target_ = &description_;
    } else if (SameNoCase(name, "seealso")) {
      const std::optional<std::string_view> argument = Argument();
      std::string_view word = argument ? Trimmed(*argument) : Word();
      while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == ';')) {
        word.remove_suffix(1);
      }
      see_also_.Break();
      see_also_.Reference(word, {});
    } else if (const std::optional<std::string_view> argument = Argument()) {
      if (SameNoCase(name, "code")) {
        target_->Styled("{\\f1 ", *argument);
      } else if (SameNoCase(name, "bold")) {
        target_->Styled("{\\b ", *argument);
      } else if (SameNoCase(name, "italic")) {
        target_->Styled("{\\i ", *argument);
      } else if (SameNoCase(name, "link")) {
        const std::string_view inner = Trimmed(*argument);
        size_t blank = 0;
        while (blank < inner.size() && !IsBlank(inner[blank])) ++blank;
        target_->Reference(inner.substr(0, blank), inner.substr(blank));
      } else {
        target_->Words(*argument);
      }
    } else {
      // An unknown word after "@" is text (it may be no tag at all).
      target_->Words(text_.substr(start, at_ - start));
    }
    return true;
  }

  Description Written() {
    Description out;
    auto group = [&] {
      if (!out.rtf.empty()) out.rtf += "\r\n\\par\r\n";
    };
    if (!description_.empty()) {
      description_.AppendTo(out.rtf, out.references);
      out.rtf += "\\par";
    }
    const bool lists = !params_.empty() || !returns_.empty() || !exceptions_.empty();
    if (lists) group();
    const char* line = "";
    if (!params_.empty()) {
      out.rtf += "{\\b Parameters}\\par";
      for (Entry& entry : params_) {
        out.rtf += "\r\n{\\i " + entry.name + "}\\tab ";
        entry.text.AppendTo(out.rtf, out.references);
        out.rtf += "\\par";
      }
      line = "\r\n";
    }
    if (!returns_.empty()) {
      out.rtf += line;
      out.rtf += "{\\b Returns}\\tab ";
      returns_.AppendTo(out.rtf, out.references);
      out.rtf += "\\par";
      line = "\r\n";
    }
    if (!exceptions_.empty()) {
      out.rtf += line;
      out.rtf += "{\\b Exceptions}\\par";
      for (Entry& entry : exceptions_) {
        out.rtf += "\r\n";
        entry.label.AppendTo(out.rtf, out.references);
        out.rtf += "\\tab ";
        entry.text.AppendTo(out.rtf, out.references);
        out.rtf += "\\par";
      }
    }
    if (!remarks_.empty()) {
      group();
      remarks_.AppendTo(out.rtf, out.references);
      out.rtf += "\\par";
    }
    if (!see_also_.empty()) {
      group();
      out.rtf += "{\\b See also}\\par\r\n";
      see_also_.AppendTo(out.rtf, out.references);
      out.rtf += "\\par";
    }
    return out;
  }

  std::string_view text_;
  const RtfEscaper& escape_;
  size_t at_ = 0;
  RichText description_;
  RichText returns_;
  RichText remarks_;
  RichText see_also_;  // one reference a paragraph
  std::vector<Entry> params_;
  std::vector<Entry> exceptions_;
  RichText* target_;  // where text goes now
};

}  // namespace

namespace {

// What a comment's text needs: the tag reader, the blanks made one, or nothing.
enum class Prose { Tagged, Spaced, Simple };

// Tagged: a tag, an entity, a control character or an empty line; Spaced: words with runs of
// blanks or line breaks between them; Simple: one line with single blanks (most comments).
Prose KindOfProse(std::string_view text) {
  Prose kind = Prose::Simple;
  char before = 'x';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u > ' ') {
      if (c == '<' || c == '@' || c == '&') return Prose::Tagged;
    } else if (c == ' ') {
      if (before == ' ') kind = Prose::Spaced;
    } else if (c == '\n') {
      if (before == '\n') return Prose::Tagged;  // an empty line: paragraphs
      kind = Prose::Spaced;
    } else if (c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      kind = Prose::Spaced;
    } else {
      return Prose::Tagged;
    }
    if (c != ' ' || before != '\n') before = c;  // an empty line may hold blanks
  }
  return kind;
}

}  // namespace

Description DescribeComment(std::string_view Text, const RtfEscaper& Escape) {
  const std::string_view trimmed = Trimmed(Text);
  const Prose kind = KindOfProse(trimmed);
  if (kind == Prose::Tagged) return CommentReader(Text, Escape).Read();
  // One paragraph: the blanks made one, then escaped at once.
  Description out;
  if (trimmed.empty()) return out;
  if (kind == Prose::Simple) {
    out.rtf.reserve(trimmed.size() + 8);
    Escape.AppendTo(out.rtf, trimmed);
    out.rtf += "\\par";
    return out;
  }
  std::string words;
  words.reserve(trimmed.size());
  for (size_t at = 0; at < trimmed.size();) {
    if (IsBlank(trimmed[at])) {
      while (at < trimmed.size() && IsBlank(trimmed[at])) ++at;
      words += ' ';
      continue;
    }
    const size_t start = at;
    at = EndOfSpacedRun(trimmed, at);
    words.append(trimmed.substr(start, at - start));
  }
  out.rtf.reserve(words.size() + 8);
  Escape.AppendTo(out.rtf, words);
  out.rtf += "\\par";
  return out;
}

std::string ReferenceRtf(std::string_view Text, std::string_view Target) {
  std::string out;
  if (Target.empty()) {
    out.reserve(Text.size() + 5);
    out += "{\\b ";
    out += Text;
    out += '}';
  } else {
    out.reserve(Text.size() + Target.size() + 13);
    out += "{\\uldb ";
    out += Text;
    out += "}{\\v ";
    out += Target;
    out += '}';
  }
  return out;
}

}  // namespace scrivet::generator
