#pragma once
// What the fuzz targets share: a scratch folder for the files an input becomes, user-interface
// services that record instead of printing, the group check of RTF text, and the step that turns
// a broken property into a crash the fuzzer keeps.
//
// The checks live in plain functions returning what went wrong ("" when all holds), so the
// ordinary test suite runs the same checks over the seed corpus and the regression inputs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserInterface.h"

namespace scrivet::fuzz_support {

// A folder of its own for this process, created at the first call, ending in "/".
const std::string& ScratchFolder();

// Writes bytes exactly as given; throws std::runtime_error when that fails.
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

// Answers every box with its first button and records what was shown.
class RecordingUserInterface : public platform::UserInterface {
 public:
  std::vector<std::string> captions;
  std::vector<std::string> texts;

  platform::MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                 platform::MsgIcon icon, platform::MsgButtons buttons) override;
  platform::MsgAnswer Confirm(const std::string& text, platform::MsgButtons buttons) override;
  std::optional<std::string> OpenFileDialog(const platform::FileDialogOptions&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(const platform::FileDialogOptions&) override {
    return std::nullopt;
  }
  void OpenDocument(const std::string&) override {}
};

// Where the groups of an RTF text go wrong.
struct GroupCheck {
  bool balanced = true;
  size_t offset = 0;  // of the first "}" without its "{", or the end when groups stay open
  std::string problem;
};
// Counts "{" and "}" outside escapes: a backslash and the byte after it are passed over, so
// "\{", "\}" and "\\" are text. The RTF that the generator writes uses no \bin.
GroupCheck CheckGroups(std::string_view rtf);

// The input shown in a failure message: its first bytes, with control bytes made visible.
std::string Excerpt(std::string_view bytes, size_t limit = 200);

// Runs a check; an exception escaping it is a failure of its own, described.
std::string Guarded(std::string (*check)(std::string_view), std::string_view bytes);

// For the fuzz entries: a non-empty failure is printed and ends the process with abort(), so
// the fuzzer records the input.
void Require(const std::string& failure, const char* target);

}  // namespace scrivet::fuzz_support
