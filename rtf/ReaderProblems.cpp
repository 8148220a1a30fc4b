// What the reader could not read: problems with their place, notes given once, and the checks
// at the end of the file (groups left open, text after the closing brace).

#include "rtf/ReaderState.h"

namespace scrivet::rtf::detail {

void Reader::Problem(Severity severity, const Token& t, std::string message) {
  doc_.problems.push_back({severity, t.line, t.offset, std::move(message)});
}

void Reader::ProblemOnce(Once kind, Severity severity, const Token& t, std::string_view message) {
  bool& given = once_[static_cast<size_t>(kind)];
  if (given) return;
  given = true;
  Problem(severity, t, std::string(message));
}

void Reader::Finish() {
  Token end;
  end.offset = tokens_.Offset();
  end.end = end.offset;
  end.line = tokens_.Line();
  FlushPending(end);
  pages_.Finish(state_.paragraph, At(end));
  size_t open = saved_.size() + overflow_;
  if (open > 0) {
    size_t innermost = state_.open_line;
    std::string message =
        "unbalanced groups: " + std::to_string(open) + (open == 1 ? " group is" : " groups are") +
        " not closed at the end of the file (" + (open == 1 ? "opened" : "the innermost opened") +
        " at line " + std::to_string(innermost) + ")";
    Problem(Severity::Error, end, std::move(message));
  } else if (closed_ && !once_[static_cast<size_t>(Once::StrayClose)]) {
    CheckEnd(end_line_);
  }
}

// Only white space may follow the brace that closes the document.
void Reader::CheckEnd(size_t line) {
  for (size_t i = end_offset_ + 1; i < bytes_.size(); ++i) {
    char c = bytes_[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n'))) {
      ++line;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      doc_.problems.push_back(
          {Severity::Error, line, i, "text after the \"}\" that closes the document"});
      break;
    }
  }
}

}  // namespace scrivet::rtf::detail
