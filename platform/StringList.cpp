#include "platform/StringList.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace platform {

std::string_view SkipByteOrderMark(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void StringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return CompareText(a.text, b.text) < 0;
    });
  }
  sorted_ = sorted;
}

void StringList::SetObject(size_t index, std::unique_ptr<Object> object) {
  entries_.at(index).object = std::move(object);
}

std::pair<size_t, bool> StringList::Find(std::string_view text) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                             [](const Entry& e, std::string_view t) {
                               return CompareText(e.text, t) < 0;
                             });
  const size_t index = static_cast<size_t>(it - entries_.begin());
  return {index, it != entries_.end() && CompareText(it->text, text) == 0};
}

size_t StringList::Add(std::string text) { return AddObject(std::move(text), nullptr); }

size_t StringList::AddObject(std::string text, std::unique_ptr<Object> object) {
  if (!sorted_) {
    entries_.push_back({std::move(text), std::move(object)});
    return entries_.size() - 1;
  }
  auto [index, found] = Find(text);
  if (found) {
    if (object) entries_[index].object = std::move(object);
    return index;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index),
                  Entry{std::move(text), std::move(object)});
  return index;
}

std::optional<size_t> StringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    auto [index, found] = Find(text);
    if (found) return index;
    return std::nullopt;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (SameText(entries_[i].text, text)) return i;
  }
  return std::nullopt;
}

std::string StringList::Text() const {
  size_t size = 0;
  for (const Entry& e : entries_) size += e.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const Entry& e : entries_) {
    out += e.text;
    out += kCrLf;
  }
  return out;
}

void StringList::SetText(std::string_view text) {
  Clear();
  for (std::string& line : SplitLines(text)) Add(std::move(line));
}

void StringList::LoadFromFile(const std::string& path) {
  const std::string content = Files().ReadFile(path);
  SetText(SkipByteOrderMark(content));
}

}  // namespace platform
