/*
 * Picks the user interface for the calling thread and supplies the console fallback. UI() looks at
 * thread_ui, then program_ui, then a function-local console object; SetUserInterface changes the
 * second, ScopedUserInterface the first. Both pointers are held without ownership, so an installed
 * object has to outlive its use.
 */
#include "platform/UserInterface.h"

#include <atomic>
#include <iostream>

namespace scrivet::platform {
namespace {

std::atomic<UserInterface*> program_ui{nullptr};
thread_local UserInterface* thread_ui = nullptr;

MsgAnswer Unattended(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
      return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgAnswer::No;
  }
  // Reached only by a value outside the enumerators.
  return MsgAnswer::Cancel;
}

}  // namespace

MsgAnswer ConsoleUserInterface::MessageBox(const std::string& text, const std::string& caption,
                                           MsgIcon, MsgButtons buttons) {
  std::cerr << caption << ": " << text << '\n';
  return Unattended(buttons);
}

MsgAnswer ConsoleUserInterface::Confirm(const std::string& text, MsgButtons buttons) {
  std::cerr << "Confirm: " << text << '\n';
  return Unattended(buttons);
}

std::optional<std::string> ConsoleUserInterface::OpenFileDialog(const FileDialogOptions&) {
  return std::nullopt;
}

std::optional<std::string> ConsoleUserInterface::SaveFileDialog(const FileDialogOptions&) {
  return std::nullopt;
}

void ConsoleUserInterface::OpenDocument(const std::string& document) {
  std::cerr << "Open: " << document << '\n';
}

UserInterface& UI() {
  static ConsoleUserInterface console;
  if (thread_ui != nullptr) return *thread_ui;
  UserInterface* ui = program_ui.load();
  return ui != nullptr ? *ui : console;
}

void SetUserInterface(UserInterface* ui) {
  program_ui.store(ui);
}

// The previous override is saved so that scopes can nest; they must end in reverse order and on
// the thread that began them, because each thread has its own thread_ui.
ScopedUserInterface::ScopedUserInterface(UserInterface& ui) : previous_(thread_ui) {
  thread_ui = &ui;
}

ScopedUserInterface::~ScopedUserInterface() {
  thread_ui = previous_;
}

}  // namespace scrivet::platform
