/*
 * Keeps the text of each box in messages_ and answers at once from the kind of buttons alone,
 * until Take hands the texts over.
 */
#include "cli/MessageLog.h"

namespace scrivet::cli {
namespace {

platform::MsgAnswer Unattended(platform::MsgButtons buttons) {
  using platform::MsgAnswer;
  using platform::MsgButtons;
  // Both sets that offer a No get No; any other set gets Ok.
  return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::No
                                                                            : MsgAnswer::Ok;
}

}  // namespace

platform::MsgAnswer MessageLog::MessageBox(const std::string& text, const std::string&,
                                           platform::MsgIcon, platform::MsgButtons buttons) {
  messages_.push_back(text);
  return Unattended(buttons);
}

platform::MsgAnswer MessageLog::Confirm(const std::string& text, platform::MsgButtons buttons) {
  messages_.push_back(text);
  return Unattended(buttons);
}

std::vector<std::string> MessageLog::Take() {
  std::vector<std::string> out;
  // Swapping with a fresh vector leaves messages_ empty, so no text is handed out twice.
  out.swap(messages_);
  return out;
}

}  // namespace scrivet::cli
