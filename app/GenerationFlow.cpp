// The main window's logic between the components: its creation, one generation for a unit,
// Reload, the views, the save of the kept document and what the status bar says about them.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <filesystem>

#include "app/DocumentFile.h"
#include "app/Help_Parser_Form.h"
#include "app/PlainView.h"
#include "app/RtfView.h"
#include "generator/OutputNames.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/Text.h"

namespace scrivet::app {
namespace {

QString FileNameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName();
}

// What a generated document may lack, for the user to see: the same warnings as the
// command-line tool gives.
std::vector<std::string> SourceWarnings(const std::string& bytes) {
  std::vector<std::string> warnings;
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
    warnings.push_back("the file holds a NUL byte at byte " + std::to_string(nul) +
                       "; nothing after it was read.");
  }
  return warnings;
}

}  // namespace

void TForm1::FormCreate(QObject*) {
  qvINI_File1->LoadFile();
  HelpParser = new generator::THelp_Parser(this);
  HelpParser->SetName("HelpParser");
  HelpParser->ini_Parmeters = qvINI_File1;
  HelpParser->SetBaseFolder(ProgramFolder_);
  SourceLines.Clear();
  pas_Input_qvFile_IO->SetDirectory(
      platform::paths::FromSettings(qvINI_File1->ReadString("Input", "directory")));
  SetOutputFolder(qvINI_File1->ReadString("Output", "directory"));
}

void TForm1::SetOutputFolder(const std::string& Setting) {
  if (auto folder = generator::OutputFolderFor(Setting, pas_Input_qvFile_IO->Directory())) {
    rtf_Output_qvFile_IO->SetDirectory(*folder);
  }
}

void TForm1::pas_Input_qvFile_IOOpen(platform::Component*, const std::string& AFilename) {
  // The generator gets the file's own bytes: a byte order mark marks the unit as UTF-8.
  const std::string bytes = platform::Files().ReadFile(AFilename);
  SourceLines.SetText(platform::SkipByteOrderMark(bytes));
  std::vector<std::string> warnings = SourceWarnings(bytes);
  // Nothing of the window changes until the generator has returned a document: an error in it,
  // or a problem it reported itself (an empty document), leaves the previous one in place.
  std::string text;
  try {
    text = HelpParser->GenerateHelpFromSource(bytes);
  } catch (platform::Error& error) {
    error.SetMessage(AFilename + ":\n\n" + error.Message());
    throw;
  }
  if (text.empty()) {
    statusBar()->showMessage("Nothing was generated from " + FileNameOf(AFilename) +
                             "; the document shown is the previous one.");
    return;
  }
  if (platform::Trim(HelpParser->UnitName).empty()) {
    warnings.push_back("no \"unit\" line names the unit, so its document is named \"" +
                       generator::DocumentFileName(HelpParser->UnitName) + "\".");
  }
  // Reload and the option toggles generate the same unit again: the reader stays where it is.
  const bool same_unit = AFilename == UnitPath_;
  GeneratedText = std::move(text);
  UnitPath_ = AFilename;
  rtf_Output_qvFile_IO->SetModified(true);
  SetOutputFolder(qvINI_File1->ReadString("Output", "directory"));
  rtf_Output_qvFile_IO->SetFilename(generator::DocumentFileName(HelpParser->UnitName));
  ShowDocument(GeneratedText, same_unit);
  Menu_File_Reload->setEnabled(true);

  QStringList notes;
  for (const std::string& warning : warnings) notes << QString::fromStdString(warning);
  // A short note beside the status line stays until the next generation, the warnings
  // themselves in its tooltip; the status line says them in full when the views are built.
  Warnings_ = notes.isEmpty() ? QString() : "Warning: " + notes.join(" ");
  WarningNote->setText(notes.size() == 1 ? QString("1 warning")
                                         : QString("%1 warnings").arg(notes.size()));
  WarningNote->setToolTip(Warnings_);
  WarningNote->setVisible(!notes.isEmpty());
  UpdateTitle();
}

void TForm1::ShowDocument(const std::string& Text, bool keep_topic) {
  PlainText_UIRichEdit->SetText(Text);
  // Bitmaps are those of the templates, or lie beside the document or the unit.
  std::vector<std::string> bitmap_folders{HelpParser->TemplateFolder()};
  for (const std::string& folder :
       {rtf_Output_qvFile_IO->Directory(), pas_Input_qvFile_IO->Directory()}) {
    if (!folder.empty())
      bitmap_folders.push_back(platform::paths::IncludeTrailingPathDelimiter(folder));
  }
  Formatted_UIRichEdit->SetRtf(Text, std::move(bitmap_folders), keep_topic);
}

void TForm1::WaitForViews() {
  Formatted_UIRichEdit->WaitForBuild();
}

void TForm1::ViewsBuilding() {
  if (!Busy_) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Busy_ = true;
  }
  statusBar()->showMessage("Building the formatted view of " + FileNameOf(UnitPath_) + "...");
}

void TForm1::ViewBuilt() {
  if (Formatted_UIRichEdit->Building()) return;
  if (Busy_) {
    QApplication::restoreOverrideCursor();
    Busy_ = false;
  }
  const size_t topics = Formatted_UIRichEdit->Built().topics.Size();
  QString done = QString("Generated %1 %2 from %3")
                     .arg(topics)
                     .arg(topics == 1 ? "topic" : "topics")
                     .arg(FileNameOf(UnitPath_));
  if (!Warnings_.isEmpty()) done += ". " + Warnings_;
  statusBar()->showMessage(done);
}

void TForm1::Menu_File_ReloadClick(QObject*) {
  if (!Menu_File_Reload->isEnabled()) return;
  // The full path, so Reload does not depend on the process's current folder.
  pas_Input_qvFile_IOOpen(pas_Input_qvFile_IO, pas_Input_qvFile_IO->FullFilename());
}

// The output component's write handler; its saves go through SaveDocument, which writes the
// same bytes whole or not at all.
void TForm1::rtf_Output_qvFile_IOWrite(platform::Component*, platform::TextWriter& F) {
  F.Write(GeneratedText);
}

void TForm1::SaveDocument(const std::string& Path) {
  try {
    ThrowIfOutputFolderMissing(Path);
    rtf_Output_qvFile_IO->SetFilename(Path);
    SaveDocumentFile(Path, GeneratedText);
  } catch (const platform::Error& error) {
    // The first line of the message says what failed; a message of several lines names the
    // document in the lines after it.
    const std::string& message = error.Message();
    const size_t end = message.find('\n');
    statusBar()->showMessage(QString::fromStdString("Not saved: " + message.substr(0, end) +
                                                    (end == std::string::npos ? "" : " " + Path)));
    throw;
  }
  rtf_Output_qvFile_IO->DoWriteComplete();
  SavedPath_ = rtf_Output_qvFile_IO->FullFilename();
  statusBar()->showMessage("Saved " + QString::fromStdString(SavedPath_));
  UpdateActions();
}

void TForm1::NoticeSavedFileGone() {
  if (SavedPath_.empty()) return;
  if (rtf_Output_qvFile_IO->GetModified()) {
    SavedPath_.clear();
    return;
  }
  if (platform::Files().FileExists(SavedPath_)) return;
  statusBar()->showMessage(QString::fromStdString(
      SavedPath_ + " is gone since it was saved: the document is not saved now."));
  SavedPath_.clear();
  rtf_Output_qvFile_IO->SetModified(true);
  UpdateTitle();
}

void TForm1::ThrowIfOutputFolderMissing(const std::string& Path) {
  // Only the output file that [Output] directory placed: a name chosen in the Save As dialog
  // has its folder checked by the dialog.
  const std::string setting = qvINI_File1->ReadString("Output", "directory");
  if (setting.empty() || Path != rtf_Output_qvFile_IO->FullFilename()) return;
  const std::filesystem::path folder = platform::NativePath(Path).parent_path();
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return;
  throw platform::Error("Cannot save " + Path + ": the folder " + folder.string() +
                        " does not exist. It comes from [Output] directory (\"" + setting +
                        "\") in HelpParse.ini.");
}

}  // namespace scrivet::app
