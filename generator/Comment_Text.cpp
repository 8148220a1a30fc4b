#include "generator/Comment_Text.h"

#include <algorithm>
#include <vector>

namespace scrivet::generator {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view TrimRightView(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

size_t Indentation(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

// A line that is only a rule: at least three of "-", "=", "*", "/", "#", "~", "_", "+".
bool IsRule(std::string_view line) {
  size_t marks = 0;
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    if (std::string_view("-=*/#~_+").find(c) == std::string_view::npos) return false;
    ++marks;
  }
  return marks >= 3;
}

// A directive put out of use by a blank ("{ $IFDEF DEBUG}", "// $ENDIF"): no description.
// Only the conditional and the common switches count: "{ $FF is the mask }" stays.
bool IsDisabledDirective(std::string_view inner) {
  while (!inner.empty() && IsBlank(inner.front())) inner.remove_prefix(1);
  if (inner.size() < 2 || inner[0] != '$') return false;
  size_t end = 1;
  std::string word;
  while (end < inner.size() &&
         ((inner[end] >= 'A' && inner[end] <= 'Z') || (inner[end] >= 'a' && inner[end] <= 'z'))) {
    word += static_cast<char>(inner[end] >= 'a' ? inner[end] - 'a' + 'A' : inner[end]);
    ++end;
  }
  if (end < inner.size() && !IsBlank(inner[end]) && inner[end] != '+' && inner[end] != '-') {
    return false;
  }
  static constexpr std::string_view kWords[] = {
      "IF",    "IFDEF",   "IFNDEF",   "IFOPT", "ELSE",    "ELSEIF",      "ENDIF",
      "IFEND", "DEFINE",  "UNDEF",    "I",     "INCLUDE", "MODE",        "MODESWITCH",
      "H",     "R",       "WARNINGS", "HINTS", "NOTES",   "PACKRECORDS", "INLINE",
      "MACRO", "LINKLIB", "L",        "ALIGN", "APPTYPE"};
  for (std::string_view known : kWords) {
    if (word == known) return true;
  }
  return false;
}

// The lines of one block, rules dropped and trailing blanks cut, with the indentation that all
// lines but the first Skip ones share taken off, and empty lines at both ends dropped.
class Block {
 public:
  void Add(std::string_view line) { lines_.push_back(IsRule(line) ? "" : TrimRightView(line)); }

  void AppendTo(std::string& out, size_t Skip) {
    size_t common = std::string_view::npos;
    for (size_t i = Skip; i < lines_.size(); ++i) {
      if (!lines_[i].empty()) common = std::min(common, Indentation(lines_[i]));
    }
    for (size_t i = Skip; i < lines_.size() && common != std::string_view::npos; ++i) {
      if (!lines_[i].empty()) lines_[i].remove_prefix(common);
    }
    size_t first = 0;
    size_t last = lines_.size();
    while (first < last && lines_[first].empty()) ++first;
    while (last > first && lines_[last - 1].empty()) --last;
    if (first == last) return;
    if (!out.empty()) out += "\n\n";
    for (size_t i = first; i < last; ++i) {
      if (i > first) out += '\n';
      out += lines_[i];
    }
  }

 private:
  std::vector<std::string_view> lines_;
};

// The lines of a block comment's inner text; when every line after the first begins with "*"
// (a framed comment), that star and the blank after it go.
void AddBlockComment(std::string& out, std::string_view inner) {
  Block block;
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = inner.find('\n', start);
    lines.push_back(inner.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  bool framed = lines.size() > 1;
  for (size_t i = 1; i < lines.size() && framed; ++i) {
    const std::string_view line = TrimRightView(lines[i]);
    const size_t at = Indentation(line);
    framed = line.empty() || line[at] == '*';
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (i > 0 && framed) {
      const size_t at = Indentation(line);
      if (at < line.size() && line[at] == '*' && !IsRule(line)) {
        line.remove_prefix(at + 1);
        if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
      }
    }
    // The first line starts right after the delimiter: its own blanks are not indentation.
    if (i == 0) {
      while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    }
    block.Add(line);
  }
  block.AppendTo(out, 1);
}

}  // namespace

namespace {

// The inner text of one comment on one line, its marks taken off.
std::string_view OneLineInner(std::string_view Raw) {
  if (Raw.starts_with("//")) {
    Raw.remove_prefix(Raw.starts_with("///") ? 3 : 2);
    return Raw;
  }
  if (Raw.starts_with("(*")) {
    Raw.remove_prefix(2);
    if (const size_t close = Raw.find("*)"); close != std::string_view::npos) {
      Raw = Raw.substr(0, close);
    }
    while (Raw.starts_with('*')) Raw.remove_prefix(1);
    while (Raw.ends_with('*')) Raw.remove_suffix(1);
    return Raw;
  }
  Raw.remove_prefix(1);  // "{"
  if (const size_t close = Raw.find('}'); close != std::string_view::npos)
    Raw = Raw.substr(0, close);
  return Raw;
}

}  // namespace

std::string CommentText(std::string_view Raw) {
  // Most comments are one line of one comment: its words are the inner text, trimmed.
  std::string_view one = Raw;
  while (!one.empty() && IsBlank(one.front())) one.remove_prefix(1);
  while (!one.empty() && IsBlank(one.back())) one.remove_suffix(1);
  if (one.find('\n') == std::string_view::npos &&
      (one.starts_with("//") || (one.starts_with("(*") && one.find("*)") == one.size() - 2) ||
       (one.starts_with('{') && one.find('}') == one.size() - 1))) {
    std::string_view inner = OneLineInner(one);
    if (IsRule(inner) || IsDisabledDirective(inner)) return {};
    while (!inner.empty() && IsBlank(inner.front())) inner.remove_prefix(1);
    return std::string(TrimRightView(inner));
  }
  std::string out;
  Block lines;  // the line comments of the current run
  bool in_lines = false;
  auto end_lines = [&] {
    if (in_lines) lines.AppendTo(out, 0);
    lines = Block();
    in_lines = false;
  };
  size_t at = 0;
  while (at < Raw.size()) {
    while (at < Raw.size() && IsBlank(Raw[at])) ++at;
    if (at >= Raw.size()) break;
    const std::string_view rest = Raw.substr(at);
    if (rest.starts_with("//")) {
      size_t end = rest.find('\n');
      if (end == std::string_view::npos) end = rest.size();
      std::string_view line = rest.substr(2, end - 2);
      if (line.starts_with('/')) line.remove_prefix(1);  // "///"
      if (!IsDisabledDirective(line)) lines.Add(line);
      in_lines = true;
      at += end;
      continue;
    }
    end_lines();
    std::string_view inner;
    size_t length = 0;
    if (rest.starts_with("(*")) {
      const size_t close = rest.find("*)", 2);
      length = close == std::string_view::npos ? rest.size() : close + 2;
      inner = rest.substr(2, (close == std::string_view::npos ? rest.size() : close) - 2);
      while (inner.starts_with('*')) inner.remove_prefix(1);  // "(**"
      while (inner.ends_with('*')) inner.remove_suffix(1);    // "**)"
    } else if (rest.starts_with('{')) {
      const size_t close = rest.find('}');
      length = close == std::string_view::npos ? rest.size() : close + 1;
      inner = rest.substr(1, (close == std::string_view::npos ? rest.size() : close) - 1);
    } else {
      // Not a comment mark: the text up to the line's end is taken as it is.
      const size_t end = rest.find('\n');
      length = end == std::string_view::npos ? rest.size() : end;
      inner = rest.substr(0, length);
    }
    if (!IsDisabledDirective(inner)) AddBlockComment(out, inner);
    at += length;
  }
  end_lines();
  return out;
}

}  // namespace scrivet::generator
