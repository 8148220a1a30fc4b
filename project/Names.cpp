#include "project/Names.h"

#include <algorithm>
#include <vector>

#include "platform/CodePageEncoder.h"
#include "platform/Text.h"
#include "platform/Utf8.h"

namespace scrivet::project {

namespace {

// Reads one UTF-8 character at pos and advances pos; a broken sequence gives U+FFFD.
char32_t NextChar(std::string_view s, size_t& pos) {
  // ASCII, nearly every character of a context string, is one byte.
  if (static_cast<unsigned char>(s[pos]) < 0x80) return static_cast<unsigned char>(s[pos++]);
  char32_t c = 0;
  const size_t length = platform::DecodeUtf8(s, pos, c);
  // Stepping over a single byte guarantees that the callers' loops end even on broken input.
  if (length == 0) {
    ++pos;
    return platform::kReplacementCharacter;
  }
  pos += length;
  return c;
}

// The Windows-1252 byte of c, or 0 when it has none.
unsigned char Byte1252(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  // One encoder per thread: it is built once and never shared between the workers that convert
  // text at the same time.
  thread_local platform::CodePageEncoder encoder(1252);
  return encoder.Encode(c).value_or(0);
}

std::string_view Trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// The word must be given in lower case, since only s is folded. The strict size test makes
// s[word.size()] valid, and the blank after it keeps a name such as "GenericList" whole.
bool StartsWithWord(std::string_view s, std::string_view word) {
  return s.size() > word.size() && IdKey(s.substr(0, word.size())) == word &&
         (s[word.size()] == ' ' || s[word.size()] == '\t');
}

}  // namespace

// "%Foo<T>@a.hlp>main" gives the prefix "%", the context "Foo<T>", the suffix "@a.hlp>main" and
// the file "a.hlp". Prefix, context and suffix joined again are the whole target.
TargetParts SplitTarget(std::string_view target) {
  TargetParts parts;
  if (!target.empty() && (target.front() == '%' || target.front() == '*')) {
    parts.prefix = target.substr(0, 1);
    target.remove_prefix(1);
  }
  int depth = 0;
  size_t end = 0;
  for (; end < target.size(); ++end) {
    const char c = target[end];
    // An "@" ends the context even inside "<...>", while a ">" does so only at depth 0, so depth
    // never falls below zero.
    if (c == '@' || (c == '>' && depth == 0)) break;
    if (c == '<') ++depth;
    if (c == '>') --depth;
  }
  parts.context = target.substr(0, end);
  parts.suffix = target.substr(end);
  if (const size_t at = parts.suffix.find('@'); at != std::string::npos) {
    const size_t next = parts.suffix.find_first_of("@>", at + 1);
    parts.file = parts.suffix.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
  }
  return parts;
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

namespace {

// What an ASCII character becomes in a context string (valid form, or key with letters
// lower-cased): itself when valid, else "_".
struct ContextTable {
  char valid[128];
  char key[128];
  constexpr ContextTable() : valid(), key() {
    for (int c = 0; c < 128; ++c) {
      const bool ok = IsContextCharacter(static_cast<char32_t>(c));
      valid[c] = ok ? static_cast<char>(c) : '_';
      key[c] = ok ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
    }
  }
};
constexpr ContextTable kContext;

// Appends what each character of the UTF-8 text becomes by the table (every character that is
// no ASCII one becomes "_"), at most 255 of them.
void AppendContext(std::string& out, std::string_view utf8, const char (&table)[128]) {
  // A character takes at least one byte, so the byte count, capped at the limit, is enough room.
  out.reserve(out.size() + std::min(utf8.size(), kMaxContextLength));
  size_t count = 0;
  // The limit counts the characters of this call, not what out held before, so several keys can be
  // appended to one string.
  for (size_t pos = 0; pos < utf8.size() && count < kMaxContextLength; ++count) {
    const auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out += table[b];
      ++pos;
    } else {
      NextChar(utf8, pos);
      out += '_';
    }
  }
}

}  // namespace

std::string SanitizeContext(std::string_view utf8) {
  std::string out;
  AppendContext(out, utf8, kContext.valid);
  return out;
}

std::string ContextKey(std::string_view utf8) {
  std::string out;
  AppendContextKey(out, utf8);
  return out;
}

void AppendContextKey(std::string& out, std::string_view utf8) {
  AppendContext(out, utf8, kContext.key);
}

std::string IdKey(std::string_view id) {
  return platform::LowerCase(id);
}

namespace {

// The qualified name of a class name: "specialize", "generic" and a generic part removed.
std::string_view QualifiedName(std::string_view name) {
  std::string_view s = Trimmed(name);
  for (std::string_view word : {"specialize", "generic"}) {
    if (StartsWithWord(s, word)) s = Trimmed(s.substr(word.size()));
  }
  return Trimmed(s.substr(0, s.find('<')));
}

// The first name of an ancestor list: a comma inside a generic part belongs to it.
std::string_view FirstAncestor(std::string_view ancestor_list) {
  int depth = 0;
  size_t end = 0;
  for (; end < ancestor_list.size(); ++end) {
    const char c = ancestor_list[end];
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    if (c == ',' && depth == 0) break;
  }
  return ancestor_list.substr(0, end);
}

}  // namespace

std::string ClassKey(std::string_view name) {
  std::string_view s = QualifiedName(name);
  const size_t dot = s.rfind('.');
  if (dot != std::string_view::npos) s = Trimmed(s.substr(dot + 1));
  return IdKey(s);
}

std::string AncestorQualifier(std::string_view ancestor_list) {
  const std::string_view s = QualifiedName(FirstAncestor(ancestor_list));
  const size_t dot = s.rfind('.');
  return dot == std::string_view::npos ? std::string() : IdKey(Trimmed(s.substr(0, dot)));
}

std::string AncestorKey(std::string_view ancestor_list) {
  return ClassKey(FirstAncestor(ancestor_list));
}

// Control characters below U+0020, line breaks included, match no branch and are dropped.
std::string RtfText(std::string_view utf8) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = NextChar(utf8, pos);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (const unsigned char b = Byte1252(c); b >= 0x80) {
      const char* hex = "0123456789abcdef";
      out += "\\'";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else if (c >= 0x80) {
      // \u takes a signed 16-bit value; characters beyond go as a surrogate pair.
      std::vector<char32_t> units;
      if (c > 0xFFFF) {
        units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
      } else {
        units = {c};
      }
      for (char32_t u : units) {
        out +=
            "\\u" + std::to_string(u > 0x7FFF ? static_cast<int>(u) - 65536 : static_cast<int>(u));
        out += '?';
      }
    }
  }
  return out;
}

std::string Windows1252(std::string_view utf8) {
  std::string out;
  AppendWindows1252(out, utf8, false);
  return out;
}

void AppendWindows1252(std::string& out, std::string_view utf8, bool one_line) {
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = NextChar(utf8, pos);
    if (one_line && c < 0x20) {
      out += ' ';
      continue;
    }
    const unsigned char b = Byte1252(c);
    // A byte of 0 means "none" except for U+0000 itself, hence the second test.
    out += b != 0 || c == 0 ? static_cast<char>(b) : '?';
  }
}

void AppendContentsLine(std::string& out, int level, std::string_view title, std::string_view id) {
  out += std::to_string(level);
  out += ' ';
  // A title on one line of the contents file: line breaks and other control characters
  // become blanks.
  AppendWindows1252(out, title, true);
  if (!id.empty()) {
    out += '=';
    out += id;
  }
  out += "\r\n";
}

}  // namespace scrivet::project
