#include "app/LinkTargets.h"

#include "platform/Text.h"

namespace scrivet::rtfview {
namespace {

constexpr char kContextScheme[] = "scrivet-context";
constexpr char kKeywordScheme[] = "scrivet-alink";
constexpr char kFileScheme[] = "scrivet-file";
constexpr char kMacroScheme[] = "scrivet-macro";

QUrl Address(const char* scheme, const std::string& path, const std::string& fragment = {}) {
  QUrl url;
  url.setScheme(scheme);
  url.setPath(QString::fromStdString(path), QUrl::DecodedMode);
  if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment), QUrl::DecodedMode);
  return url;
}

std::string StripQuotes(std::string_view s) {
  std::string t = platform::Trim(s);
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

std::vector<std::string> SplitKeywords(const QString& text) {
  std::vector<std::string> keywords;
  for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
    keywords.push_back(part.toStdString());
  }
  return keywords;
}

}  // namespace

QUrl LinkAddress(const rtf::Link& link) {
  if (link.kind == rtf::LinkKind::Macro) {
    const std::vector<std::string> keywords = ALinkKeywords(link.context);
    if (keywords.empty()) return Address(kMacroScheme, link.context);
    std::string joined;
    for (const std::string& keyword : keywords) {
      if (!joined.empty()) joined += ';';
      joined += keyword;
    }
    return Address(kKeywordScheme, joined);
  }
  if (!link.file.empty()) return Address(kFileScheme, link.context, link.file);
  return Address(kContextScheme, platform::Trim(link.context));
}

Destination Resolve(const TopicIndex& index, const QUrl& address) {
  Destination to;
  const QString scheme = address.scheme();
  const QString path = address.path(QUrl::FullyDecoded);
  if (scheme == kContextScheme) {
    if (auto page = index.Context(path.toStdString())) {
      to.pages.push_back(*page);
      to.description = path;
    } else {
      to.description = "No topic defines " + path;
    }
  } else if (scheme == kKeywordScheme) {
    to.keyword_link = true;
    to.pages = index.Keywords(SplitKeywords(path));
    const QString keywords = path.split(';', Qt::SkipEmptyParts).join("; ");
    to.description =
        to.pages.empty() ? "No topic has the keyword " + keywords : "Topics of " + keywords;
  } else if (scheme == kFileScheme) {
    to.description = "In the help file " + address.fragment(QUrl::FullyDecoded);
  } else if (scheme == kMacroScheme) {
    to.description = "Macro: " + path;
  }
  return to;
}

std::vector<std::string> ALinkKeywords(std::string_view macro) {
  const std::string text = platform::Trim(macro);
  const size_t open = text.find('(');
  if (open == std::string::npos) return {};
  if (!platform::SameText(platform::Trim(std::string_view(text).substr(0, open)), "ALink")) {
    return {};
  }
  // The first argument ends at a comma or the closing bracket outside quotes.
  std::string argument;
  char quote = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"') {
      quote = '"';
    } else if (c == '`') {
      quote = '\'';
    } else if (c == ',' || c == ')') {
      break;
    }
    argument += c;
  }
  std::vector<std::string> keywords;
  const std::string unquoted = StripQuotes(argument);
  size_t start = 0;
  while (start <= unquoted.size()) {
    size_t end = unquoted.find(';', start);
    if (end == std::string::npos) end = unquoted.size();
    std::string keyword = platform::Trim(std::string_view(unquoted).substr(start, end - start));
    if (!keyword.empty()) keywords.push_back(std::move(keyword));
    start = end + 1;
  }
  return keywords;
}

}  // namespace scrivet::rtfview
