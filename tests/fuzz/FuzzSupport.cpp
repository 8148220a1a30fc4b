/*
 * Gives the fuzz checks a scratch folder, whole-file reads and writes, a user interface that
 * records its boxes, a group check for RTF text, and a common way to report failures.
 * ScratchFolder makes the folder on first use and registers the exit handler that deletes it. A
 * failure travels as text: Guarded turns an escaping exception into such text, and Require ends
 * the process unless the text is empty.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace scrivet::fuzz_support {
namespace {

std::string MakeScratchFolder() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = base / ("scrivet-fuzz-" + std::to_string(random()));
    // create_directory returns false when the name is already taken, so the loop draws another
    // number. Joining with "" adds the trailing separator that lets callers append a file name
    // directly.
    if (std::filesystem::create_directory(folder)) return (folder / "").string();
  }
  throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

void RemoveScratchFolder() {
  // With an error code, remove_all reports failure without throwing; an exception leaving an exit
  // handler would terminate the process.
  std::error_code ec;
  std::filesystem::remove_all(ScratchFolder(), ec);
}

}  // namespace

const std::string& ScratchFolder() {
  // Kept alive until after the exit handler that removes the folder.
  static const std::string* folder = [] {
    auto* made = new std::string(MakeScratchFolder());
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return *folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also sees a write error that appears only then.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

platform::MsgAnswer RecordingUserInterface::MessageBox(const std::string& text,
                                                       const std::string& caption,
                                                       platform::MsgIcon,
                                                       platform::MsgButtons buttons) {
  captions.push_back(caption);
  texts.push_back(text);
  switch (buttons) {
    case platform::MsgButtons::Ok:
    case platform::MsgButtons::OkCancel:
      return platform::MsgAnswer::Ok;
    default:
      return platform::MsgAnswer::Yes;
  }
}

platform::MsgAnswer RecordingUserInterface::Confirm(const std::string& text,
                                                    platform::MsgButtons buttons) {
  return MessageBox(text, "Confirm", platform::MsgIcon::Question, buttons);
}

GroupCheck CheckGroups(std::string_view rtf) {
  GroupCheck result;
  size_t depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      // In "{\}}" the backslash passes over the first "}", and the second one closes the group. A
      // backslash as the last byte just ends the loop.
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // Checked before the decrement, because depth is unsigned and would wrap. "}{" therefore
      // fails at offset 0 although its counts match.
      if (depth == 0) {
        result = {false, i, "a \"}\" without its \"{\" at offset " + std::to_string(i)};
        return result;
      }
      --depth;
    }
  }
  if (depth != 0) {
    result = {false, rtf.size(), std::to_string(depth) + " group(s) still open at the end"};
  }
  return result;
}

std::string Excerpt(std::string_view bytes, size_t limit) {
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    // As unsigned char, bytes from 128 up compare as large values and print as exactly two hex
    // digits.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (bytes.size() > limit) shown += "...";
  return shown;
}

void Require(const std::string& failure, const char* target) {
  if (failure.empty()) return;
  std::fprintf(stderr, "\n%s: property broken: %s\n", target, failure.c_str());
  std::abort();
}

std::string Guarded(std::string (*check)(std::string_view), std::string_view bytes) {
  try {
    return check(bytes);
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

}  // namespace scrivet::fuzz_support
