#pragma once
// The open and save dialogs a file component owns. Each keeps its title and what it is shown
// with, and shows itself through the user-interface services: the read-only check box hidden,
// the folder must exist, resizable; the open dialog also requires the file to exist.

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/UserInterface.h"

namespace scrivet::components {

class FileDialog : public platform::Component {
 public:
  using platform::Component::Component;

  std::string Title;
  std::string FileName;  // preset before Execute; the chosen full path after a confirmed one
  std::string InitialDir;
  std::string Filter;

  // Shows the dialog; true when the user confirmed a file (its path is then in FileName).
  bool Execute();

 protected:
  virtual std::optional<std::string> Show(const platform::FileDialogOptions& options) = 0;
  virtual bool FileMustExist() const = 0;
};

class OpenFileDialog : public FileDialog {
 public:
  using FileDialog::FileDialog;

 protected:
  std::optional<std::string> Show(const platform::FileDialogOptions& options) override {
    return platform::UI().OpenFileDialog(options);
  }
  bool FileMustExist() const override { return true; }
};

class SaveFileDialog : public FileDialog {
 public:
  using FileDialog::FileDialog;

 protected:
  std::optional<std::string> Show(const platform::FileDialogOptions& options) override {
    return platform::UI().SaveFileDialog(options);
  }
  // The overwrite check of Save As handles existing and new names alike.
  bool FileMustExist() const override { return false; }
};

}  // namespace scrivet::components
