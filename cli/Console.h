#pragma once
// What the tool prints on standard error besides the documents: "PATH: message" lines (errors
// as "PATH:LINE: error: message", the form of --check's findings), the one-line progress
// display on a terminal and the closing summary.

#include <chrono>
#include <ostream>
#include <string>

namespace scrivet::cli {

class Console {
 public:
  Console(std::ostream& err, bool progress);

  // "PATH: message"; the message's further lines (CR LF, CR or LF) follow on lines of their own.
  void Report(const std::string& path, const std::string& message);
  // "PATH:LINE: error: message", or "PATH: error: message" when line is 0.
  void Error(const std::string& path, size_t line, const std::string& message);
  // Replaces the progress line with "[done/total] path".
  void Progress(size_t done, size_t total, const std::string& path);
  // Removes the progress line.
  void EndProgress();
  // "N units: W written, F failed (T s)" with the time since the console was made.
  void Summary(size_t total, const std::string& noun, const std::string& counts);
  // One more line of the summary.
  void Line(const std::string& text);

 private:
  std::ostream& err_;
  bool progress_;
  bool progress_shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_progress_;
};

}  // namespace scrivet::cli
