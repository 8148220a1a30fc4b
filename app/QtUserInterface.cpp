/*
 * Answers the program's requests for message boxes, file choices and document opening with modal
 * Qt dialogs and the desktop's default handler. Strings come in and go out as UTF-8 and are
 * QString only in between. Both message methods end in Show, which translates enums to Qt's values
 * and the clicked button back. The open and save dialogs differ in their accept mode alone:
 * Prepare applies the options, which must happen before Run executes the dialog and returns a
 * path, or nothing when the user gives up.
 */
#include "app/QtUserInterface.h"

#include "app/HelpWindow.h"
#include "app/WindowPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace scrivet::app {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

QMessageBox::StandardButtons ButtonsOf(platform::MsgButtons buttons) {
  switch (buttons) {
    case platform::MsgButtons::Ok:
      return QMessageBox::Ok;
    case platform::MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case platform::MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  // A value that matches no case still gets a button, so the box can be closed.
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(platform::MsgIcon icon) {
  switch (icon) {
    case platform::MsgIcon::None:
      return QMessageBox::NoIcon;
    case platform::MsgIcon::Error:
      return QMessageBox::Critical;
    case platform::MsgIcon::Warning:
      return QMessageBox::Warning;
    case platform::MsgIcon::Information:
      return QMessageBox::Information;
    case platform::MsgIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// The default makes every result other than OK, Yes or No count as Cancel, so an unexpected value
// is never taken as consent.
platform::MsgAnswer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return platform::MsgAnswer::Ok;
    case QMessageBox::Yes:
      return platform::MsgAnswer::Yes;
    case QMessageBox::No:
      return platform::MsgAnswer::No;
    default:
      return platform::MsgAnswer::Cancel;
  }
}

platform::MsgAnswer Show(QWidget* parent, const std::string& text, const std::string& caption,
                         platform::MsgIcon icon, platform::MsgButtons buttons) {
  QMessageBox box(IconOf(icon), FromUtf8(caption), FromUtf8(text), ButtonsOf(buttons), parent);
  // Escape and the window's close button answer Cancel where there is one, else the only
  // button.
  if (buttons == platform::MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  // exec blocks until the box is answered, but events of other windows are still handled
  // meanwhile.
  return AnswerOf(box.exec());
}

void Prepare(QFileDialog& dialog, const platform::FileDialogOptions& options) {
  dialog.setWindowTitle(FromUtf8(options.title));
  dialog.setNameFilters(QtNameFilters(options.filter));
  // The folder is set before the name, so a bare file name is selected inside that folder.
  if (!options.initial_folder.empty()) dialog.setDirectory(FromUtf8(options.initial_folder));
  if (!options.file_name.empty()) dialog.selectFile(FromUtf8(options.file_name));
  dialog.setSizeGripEnabled(options.enable_sizing);
  // Overwriting is confirmed by the file component itself, with its own message.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setFileMode(options.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
}

// Returns the first chosen path with the platform's separators, or nullopt on cancel.
std::optional<std::string> Run(QFileDialog& dialog, const platform::FileDialogOptions& options) {
  // Qt's dialogs do not change the process's current folder.
  while (dialog.exec() == QDialog::Accepted) {
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QString path = QDir::toNativeSeparators(chosen.front());
    // Only the folder is tested here, not the file: a new name in an existing folder passes.
    if (options.path_must_exist && !QFileInfo(path).absoluteDir().exists()) {
      Show(dialog.parentWidget(), "The folder does not exist:\n" + path.toStdString(),
           dialog.windowTitle().toStdString(), platform::MsgIcon::Warning,
           platform::MsgButtons::Ok);
      // Back to the loop condition, which opens the same dialog again for another choice.
      continue;
    }
    return path.toStdString();
  }
  return std::nullopt;
}

}  // namespace

platform::MsgAnswer QtUserInterface::MessageBox(const std::string& text, const std::string& caption,
                                                platform::MsgIcon icon,
                                                platform::MsgButtons buttons) {
  return Show(parent_, text, caption, icon, buttons);
}

platform::MsgAnswer QtUserInterface::Confirm(const std::string& text,
                                             platform::MsgButtons buttons) {
  return Show(parent_, text, "Confirm", platform::MsgIcon::Question, buttons);
}

std::optional<std::string> QtUserInterface::OpenFileDialog(
    const platform::FileDialogOptions& options) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Prepare(dialog, options);
  return Run(dialog, options);
}

std::optional<std::string> QtUserInterface::SaveFileDialog(
    const platform::FileDialogOptions& options) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  Prepare(dialog, options);
  return Run(dialog, options);
}

void QtUserInterface::OpenDocument(const std::string& document) {
  if (document.empty()) return;
  const QString text = FromUtf8(document);
  // A plain path must not be parsed as a URL: "C:/a.htm" would give the scheme "c", and "a#1.htm"
  // would lose "#1" as a fragment.
  const QUrl url = HasUrlScheme(document) ? QUrl(text) : QUrl::fromLocalFile(text);
  std::optional<std::string> problem;
  // Local HTML pages, given as a path or as a file URL, go to the guide window; everything else
  // goes to the desktop.
  if (url.isLocalFile() && IsHtmlPage(url.toLocalFile().toStdString())) {
    problem = ShowGuide(parent_, url.toLocalFile().toStdString());
  } else if (!QDesktopServices::openUrl(url)) {
    problem = "The help cannot be shown: no program of the desktop opens " + document + ".";
  }
  if (problem)
    Show(parent_, *problem, "Help", platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}

// For example, "Text|*.txt;*.rtf" becomes "Text (*.txt *.rtf)".
QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = FromUtf8(filter).split('|');
  // Parts are taken in pairs, so a last description without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
#ifndef _WIN32
      // "*.*" would hide every file without a dot in its name (Makefile) here.
      if (pattern == "*.*") pattern = "*";
#endif
    }
    const QString joined = patterns.join(' ');
    // A description that already ends with its patterns in brackets shows them once.
    const qsizetype open = description.lastIndexOf('(');
    if (open >= 0 && description.endsWith(')')) {
      // The text between the brackets: for "Text (*.txt)", open is 5 and the size 12, so 5
      // characters are taken.
      QStringList written = description.mid(open + 1, description.size() - open - 2)
                                .split(QRegularExpression("[ ;,]+"), Qt::SkipEmptyParts);
#ifndef _WIN32
      // The same replacement as for the patterns, or "All (*.*)" would no longer match its own
      // list.
      for (QString& pattern : written) {
        if (pattern == "*.*") pattern = "*";
      }
#endif
      // The lists must agree in order and case; otherwise the description keeps its brackets and
      // the patterns are appended.
      if (written == patterns) {
        out << description.left(open).trimmed() + " (" + joined + ")";
        continue;
      }
    }
    // Both arguments go in with one call, so a "%2" within the description is left as it is.
    out << QStringLiteral("%1 (%2)").arg(description, joined);
  }
  // An empty filter splits into a single part, forms no pair and ends here.
  if (out.isEmpty()) out << QStringLiteral("All Files (*)");
  return out;
}

}  // namespace scrivet::app
