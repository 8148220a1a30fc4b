#pragma once
// User-interface services for a batch run: every message box the generator shows is kept as a
// message of the unit being worked on, to be printed later in input order. Nobody can be
// asked, so questions are answered No and dialogs cancelled.

#include <string>
#include <vector>

#include "platform/UserInterface.h"

namespace scrivet::cli {

class MessageLog : public platform::UserInterface {
 public:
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

  // The texts of the boxes shown since the last Take, oldest first; empties the log.
  std::vector<std::string> Take();
  bool Empty() const { return messages_.empty(); }

 private:
  std::vector<std::string> messages_;
};

}  // namespace scrivet::cli
