#pragma once
// The user-interface services the core asks for: message boxes, the confirmation dialog, the
// open and save dialogs, and opening a document with the desktop's default program. The window
// supplies a Qt implementation, the command-line tool one that prints to standard error, and
// the tests a scripted one.

#include <optional>
#include <string>

namespace scrivet::platform {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// What a file dialog is shown with. Filters are "description|pattern;pattern|..." pairs.
struct FileDialogOptions {
  std::string title;
  std::string filter;
  std::string initial_folder;
  std::string file_name;
  bool hide_read_only = true;
  bool path_must_exist = true;
  bool enable_sizing = true;
  bool file_must_exist = false;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal message box; returns the button chosen.
  virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // The confirmation dialog: caption "Confirm", question icon.
  virtual MsgAnswer Confirm(const std::string& text, MsgButtons buttons) = 0;
  // The full path chosen, or nothing when the dialog was cancelled. Dialogs never change the
  // process's current folder.
  virtual std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) = 0;
  // Opens a document or address with the desktop's default program; no shell is involved.
  virtual void OpenDocument(const std::string& document) = 0;
  // Caption of plain message boxes.
  virtual std::string ApplicationTitle() { return "Scrivet"; }
};

// Prints every message to standard error as "caption: text" and answers as a user who cannot
// be asked would: OK, No for questions, no file for dialogs.
class ConsoleUserInterface : public UserInterface {
 public:
  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override;
  MsgAnswer Confirm(const std::string& text, MsgButtons buttons) override;
  std::optional<std::string> OpenFileDialog(const FileDialogOptions& options) override;
  std::optional<std::string> SaveFileDialog(const FileDialogOptions& options) override;
  void OpenDocument(const std::string& document) override;
};

// The services in force on this thread: a thread's own override if it set one, else the
// program's, else a ConsoleUserInterface.
UserInterface& UI();
// Sets the program's services (not owned; nullptr restores the console).
void SetUserInterface(UserInterface* ui);

// Replaces the services on the current thread for its lifetime. Lets a worker thread collect
// the messages of its own job.
class ScopedUserInterface {
 public:
  explicit ScopedUserInterface(UserInterface& ui);
  ~ScopedUserInterface();
  ScopedUserInterface(const ScopedUserInterface&) = delete;
  ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

 private:
  UserInterface* previous_;
};

}  // namespace scrivet::platform
