/*
 * Reads the keyword list out of an ALink macro. ALinkKeywords checks the name before the bracket,
 * FirstArgument cuts out the first argument with its quotes, Unquoted strips them, and the rest is
 * split into trimmed keywords.
 */
#include "html/Macros.h"

#include "platform/Text.h"

namespace scrivet::html {
namespace {

std::string Unquoted(std::string_view argument) {
  std::string t = platform::Trim(argument);
  if (t.size() >= 2) {
    const char open = t.front();
    const char close = t.back();
    if ((open == '"' && close == '"') || (open == '`' && close == '\'') ||
        (open == '\'' && close == '\'')) {
      return t.substr(1, t.size() - 2);
    }
  }
  return t;
}

// The first argument: up to a comma or the closing bracket outside quotes.
std::string FirstArgument(std::string_view arguments) {
  std::string argument;
  char quote = 0;
  for (const char c : arguments) {
    if (quote != 0) {
      // quote holds the character that ends the quotation, so a comma or bracket before it is kept
      // as text.
      if (c == quote) quote = 0;
    } else if (c == '"') {
      // An apostrophe opens a quotation only at the start of the argument; in don't it is an
      // ordinary character.
      quote = '"';
    } else if (c == '`' || (c == '\'' && platform::Trim(argument).empty())) {
      quote = '\'';
    } else if (c == ',' || c == ')') {
      break;
    }
    argument += c;
  }
  return argument;
}

}  // namespace

std::optional<std::vector<std::string>> ALinkKeywords(std::string_view macro) {
  const std::string text = platform::Trim(macro);
  const size_t open = text.find('(');
  if (open == std::string::npos) return std::nullopt;
  if (!platform::SameText(platform::Trim(std::string_view(text).substr(0, open)), "ALink")) {
    return std::nullopt;
  }
  const std::string keywords_text =
      Unquoted(FirstArgument(std::string_view(text).substr(open + 1)));
  std::vector<std::string> keywords;
  size_t start = 0;
  while (start <= keywords_text.size()) {
    size_t end = keywords_text.find(';', start);
    if (end == std::string::npos) end = keywords_text.size();
    std::string keyword =
        platform::Trim(std::string_view(keywords_text).substr(start, end - start));
    // Empty pieces are dropped: "a; b;;" gives a and b. An ALink without keywords gives an empty
    // list, which differs from the nullopt of another macro.
    if (!keyword.empty()) keywords.push_back(std::move(keyword));
    start = end + 1;
  }
  return keywords;
}

}  // namespace scrivet::html
