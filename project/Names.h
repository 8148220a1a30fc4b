#pragma once
// The name rules of linking: context strings made valid, ids compared without letter case,
// class names reduced to the name an ancestor list uses, and UTF-8 text written back as RTF or
// in Windows-1252.

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivet::project {

inline constexpr size_t kMaxContextLength = 255;

constexpr bool IsContextCharacter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

// s without the blanks (space, tab, CR, LF) at its ends: blanks around a context string are no
// part of it, in a # footnote as in a target.
std::string_view TrimBlanks(std::string_view s);

// Each character of the UTF-8 text that is no ASCII letter, digit, "_" or "." becomes one "_";
// the result is cut to 255 characters.
std::string SanitizeContext(std::string_view utf8);

// A jump or popup target taken apart: its "%" or "*" prefix, the context string and the
// "@file" / ">window" suffix. A ">" that closes a "<" of the context belongs to it
// ("TEnumerator<T>>main" is the context "TEnumerator<T>" in window main).
// The parts are views into the target.
struct TargetParts {
  std::string_view prefix;
  std::string_view context;
  std::string_view suffix;
  std::string_view file;  // after "@", empty when none
};
TargetParts SplitTarget(std::string_view target);

// The number of characters of UTF-8 text.
size_t CharCount(std::string_view utf8);

// ASCII letters lower-cased, the form in which context strings are compared.
std::string IdKey(std::string_view id);

// IdKey(SanitizeContext(utf8)) in one pass.
std::string ContextKey(std::string_view utf8);
void AppendContextKey(std::string& out, std::string_view utf8);

// The class name by which an ancestor list names a class: "specialize", "generic", a unit
// qualifier ("Classes.") and a generic part ("<...>") removed, letter case folded.
std::string ClassKey(std::string_view name);

// The first name of a class header's ancestor list, as ClassKey gives it.
std::string AncestorKey(std::string_view ancestor_list);

// The qualifier of that name, letter case folded ("classes" of "Classes.TList<T>, IFoo"); empty
// when it has none.
std::string AncestorQualifier(std::string_view ancestor_list);

// UTF-8 text as RTF text: "\", "{", "}" escaped, other characters as \'hh in Windows-1252 or
// as \uN? when Windows-1252 has no byte for them.
std::string RtfText(std::string_view utf8);

// UTF-8 text in Windows-1252; a character it cannot hold becomes "?".
std::string Windows1252(std::string_view utf8);

// The same appended to out; one_line: each control character (below U+0020) as a blank.
void AppendWindows1252(std::string& out, std::string_view utf8, bool one_line);
// One line of a contents (.cnt) file: the level, the title on one line and "=id" when the
// line jumps (a book has no id), then CR LF.
void AppendContentsLine(std::string& out, int level, std::string_view title, std::string_view id);

}  // namespace scrivet::project
