#pragma once
// User-interface services for tests: records every message and dialog, answers from a script.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserInterface.h"

namespace scrivet::testing_support {

class ScriptedUserInterface : public platform::UserInterface {
 public:
  struct Message {
    std::string text;
    std::string caption;
    platform::MsgIcon icon;
    platform::MsgButtons buttons;
  };

  // Answers given to message boxes and confirmations in turn; Ok / Yes-less default is Cancel.
  std::deque<platform::MsgAnswer> answers;
  // Paths returned by open and save dialogs in turn; nullopt = cancelled.
  std::deque<std::optional<std::string>> dialog_results;

  std::vector<Message> messages;
  std::vector<platform::FileDialogOptions> open_dialogs;
  std::vector<platform::FileDialogOptions> save_dialogs;
  std::vector<std::string> opened_documents;

  platform::MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                 platform::MsgIcon icon, platform::MsgButtons buttons) override;
  platform::MsgAnswer Confirm(const std::string& text, platform::MsgButtons buttons) override;
  std::optional<std::string> OpenFileDialog(const platform::FileDialogOptions& options) override;
  std::optional<std::string> SaveFileDialog(const platform::FileDialogOptions& options) override;
  void OpenDocument(const std::string& document) override { opened_documents.push_back(document); }

 private:
  platform::MsgAnswer NextAnswer(platform::MsgButtons buttons);
  std::optional<std::string> NextPath();
};

}  // namespace scrivet::testing_support
