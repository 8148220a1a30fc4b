/*
 * Writes messages and a self-erasing progress line to one stream. Whatever prints a full line
 * calls EndProgress first, so text never lands behind the progress display; progress_shown_ tells
 * whether there is one to erase. Nothing here locks, so calls must come from one thread at a time.
 */
#include "cli/Console.h"

#include <iomanip>
#include <sstream>

#include "platform/StringList.h"

namespace scrivet::cli {

Console::Console(std::ostream& err, bool progress)
    : err_(err), progress_(progress), start_(std::chrono::steady_clock::now()) {}

void Console::Report(const std::string& path, const std::string& message) {
  EndProgress();
  const std::vector<std::string> lines = platform::SplitLines(message);
  // An empty list still gives a "PATH: " line; front() on it would be undefined.
  err_ << path << ": " << (lines.empty() ? std::string() : lines.front()) << '\n';
  for (size_t i = 1; i < lines.size(); ++i) err_ << lines[i] << '\n';
}

void Console::Error(const std::string& path, size_t line, const std::string& message) {
  Report(line == 0 ? path : path + ":" + std::to_string(line), "error: " + message);
}

void Console::Progress(size_t done, size_t total, const std::string& path) {
  if (!progress_) return;
  // A few updates a second are readable; one per unit would slow a run of small units down.
  const auto now = std::chrono::steady_clock::now();
  // The last unit, and the first update after an erased line, are drawn without waiting.
  if (done < total && progress_shown_ && now - last_progress_ < std::chrono::milliseconds(100)) {
    return;
  }
  last_progress_ = now;
  std::string line = "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + path;
  // One terminal line: the start of a long path matters least.
  constexpr size_t kWidth = 78;
  // A line of 100 bytes keeps its last 75 behind "...", so the counter is cut before the file
  // name.
  if (line.size() > kWidth) line = "..." + line.substr(line.size() - (kWidth - 3));
  err_ << "\r\x1b[K" << line << std::flush;
  progress_shown_ = true;
}

void Console::EndProgress() {
  if (!progress_shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  progress_shown_ = false;
}

void Console::Summary(size_t total, const std::string& noun, const std::string& counts) {
  EndProgress();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start_;
  // Formatted apart, so that fixed and the precision don't stick to err_.
  std::ostringstream line;
  line << total << ' ' << noun << (total == 1 ? "" : "s") << ": " << counts << " (" << std::fixed
       << std::setprecision(1) << seconds.count() << " s)";
  err_ << line.str() << '\n';
}

void Console::Line(const std::string& text) {
  EndProgress();
  err_ << text << '\n';
}

}  // namespace scrivet::cli
