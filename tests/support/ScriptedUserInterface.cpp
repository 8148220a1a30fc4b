/*
 * Records each request to the user and answers it at once from queues the test has filled. Message
 * boxes and confirmations share one queue, open and save dialogs the other, so each script must
 * follow the order of the calls, whatever their kind.
 */
#include "ScriptedUserInterface.h"

namespace scrivet::testing_support {

platform::MsgAnswer ScriptedUserInterface::NextAnswer(platform::MsgButtons buttons) {
  // A scripted answer is handed out as it stands, without a check that buttons offers it.
  if (!answers.empty()) {
    platform::MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == platform::MsgButtons::Ok ? platform::MsgAnswer::Ok
                                             : platform::MsgAnswer::Cancel;
}

std::optional<std::string> ScriptedUserInterface::NextPath() {
  // An empty queue and a queued nullopt both look like a cancelled dialog, but only the second
  // uses up an entry.
  if (dialog_results.empty()) return std::nullopt;
  std::optional<std::string> path = dialog_results.front();
  dialog_results.pop_front();
  return path;
}

platform::MsgAnswer ScriptedUserInterface::MessageBox(const std::string& text,
                                                      const std::string& caption,
                                                      platform::MsgIcon icon,
                                                      platform::MsgButtons buttons) {
  messages.push_back({text, caption, icon, buttons});
  return NextAnswer(buttons);
}

platform::MsgAnswer ScriptedUserInterface::Confirm(const std::string& text,
                                                   platform::MsgButtons buttons) {
  // Confirm is given no caption or icon, so these fixed values mark its entries among the
  // messages.
  messages.push_back({text, "Confirm", platform::MsgIcon::Question, buttons});
  return NextAnswer(buttons);
}

std::optional<std::string> ScriptedUserInterface::OpenFileDialog(
    const platform::FileDialogOptions& options) {
  open_dialogs.push_back(options);
  return NextPath();
}

std::optional<std::string> ScriptedUserInterface::SaveFileDialog(
    const platform::FileDialogOptions& options) {
  save_dialogs.push_back(options);
  return NextPath();
}

}  // namespace scrivet::testing_support
