#pragma once
// The user-interface services of the window: Qt message boxes, the confirmation dialog, the
// open and save dialogs, and opening documents and addresses with the desktop's default
// program (never through a shell command line).

#include <QString>
#include <QStringList>

#include "platform/UserInterface.h"

class QWidget;

namespace scrivet::app {

class QtUserInterface : public platform::UserInterface {
 public:
  // parent: the window the dialogs belong to (may be set later).
  explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  platform::MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                 platform::MsgIcon icon, platform::MsgButtons buttons) override;
  platform::MsgAnswer Confirm(const std::string& text, platform::MsgButtons buttons) override;
  std::optional<std::string> OpenFileDialog(const platform::FileDialogOptions& options) override;
  std::optional<std::string> SaveFileDialog(const platform::FileDialogOptions& options) override;
  void OpenDocument(const std::string& document) override;

 private:
  QWidget* parent_;
};

// "description|pattern;pattern|..." pairs as Qt name filters "description (pattern pattern)".
QStringList QtNameFilters(const std::string& filter);

}  // namespace scrivet::app
