// The main window's logic between the components: its creation, one generation for a unit,
// Reload, the views, the save of the kept document and what the status bar says about them.
#include <QApplication>
#include <QEventLoop>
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

// "12 KB", "19.2 MB": the size of a unit or a document, for the status line.
QString SizeText(size_t bytes) {
  if (bytes < 1000 * 1000) return QString("%1 KB").arg((bytes + 999) / 1000);
  return QString("%1 MB").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
}

}  // namespace

void TForm1::FormCreate(QObject*) {
  qvINI_File1->LoadFile();
  // Each generation loads its own settings from these bytes: the file as the window read it.
  try {
    SettingsBytes_ = platform::Files().ReadFile(qvINI_File1->FullFilename());
  } catch (const platform::Error&) {
    SettingsBytes_.clear();
  }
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
  GenerationRequest request;
  request.bytes = platform::Files().ReadFile(AFilename);
  request.unit_path = AFilename;
  request.settings = SettingsBytes_;
  request.base_folder = ProgramFolder_;
  request.options = Options_;
  // Reload and the option toggles generate the same unit again: the reader stays where it is.
  request.keep_topic = AFilename == UnitPath_;
  const size_t size = request.bytes.size();
  Generation_->Start(std::move(request));
  // The line of the empty first window has done its work.
  Formatted_UIRichEdit->setPlaceholderText({});
  SetBusy(true);
  statusBar()->showMessage("Generating the help of " + FileNameOf(AFilename) + " (" +
                           SizeText(size) + ")...");
}

void TForm1::GenerationDone(ReadyDocument&& Ready) {
  GenerationResult& Result = Ready.result;
  // Nothing of the window changes until the generator has returned a document: an error in it,
  // or a problem it reported itself (an empty document), leaves the previous one in place.
  const std::string& path = Result.unit_path;
  if (Result.failure || Result.text.empty()) {
    SetBusy(Formatted_UIRichEdit->Building());
    statusBar()->showMessage("Nothing was generated from " + FileNameOf(path) +
                             "; the document shown is the previous one.");
    if (Result.failure) {
      const std::string& caption = Result.failure->caption;
      platform::UI().MessageBox(Result.failure->message,
                                caption.empty() ? platform::UI().ApplicationTitle() : caption,
                                platform::MsgIcon::Error, platform::MsgButtons::Ok);
    }
    return;
  }
  GeneratedText = std::move(Result.text);
  UnitPath_ = path;
  TemplateFolder_ = Result.template_folder;
  rtf_Output_qvFile_IO->SetModified(true);
  SetOutputFolder(qvINI_File1->ReadString("Output", "directory"));
  rtf_Output_qvFile_IO->SetFilename(generator::DocumentFileName(Result.unit_name));
  ShowPrepared(std::move(Ready.plain), std::move(Ready.for_view), Result.keep_topic);
  Menu_File_Reload->setEnabled(true);

  QStringList notes;
  for (const std::string& warning : Result.warnings) notes << QString::fromStdString(warning);
  // A short note beside the status line stays until the next generation, the warnings
  // themselves in its tooltip; the status line says them in full when the views are built.
  Warnings_ = notes.isEmpty() ? QString() : "Warning: " + notes.join(" ");
  WarningNote->setText(notes.size() == 1 ? QString("1 warning")
                                         : QString("%1 warnings").arg(notes.size()));
  WarningNote->setToolTip(Warnings_);
  WarningNote->setVisible(!notes.isEmpty());
  UpdateTitle();
  UpdateActions();
}

void TForm1::ShowDocument(const std::string& Text, bool keep_topic) {
  ShowPrepared(PreparePlainText(Text), Text, keep_topic);
}

void TForm1::ShowPrepared(PlainText Plain, std::string ForView, bool keep_topic) {
  PlainText_UIRichEdit->SetPrepared(std::move(Plain));
  // Bitmaps are those of the templates, or lie beside the document or the unit.
  std::vector<std::string> bitmap_folders{TemplateFolder_};
  for (const std::string& folder :
       {rtf_Output_qvFile_IO->Directory(), pas_Input_qvFile_IO->Directory()}) {
    if (!folder.empty())
      bitmap_folders.push_back(platform::paths::IncludeTrailingPathDelimiter(folder));
  }
  Formatted_UIRichEdit->SetRtf(std::move(ForView), std::move(bitmap_folders), keep_topic);
}

void TForm1::WaitForViews() {
  while (Generation_->Busy() || Formatted_UIRichEdit->Building()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void TForm1::SetBusy(bool busy) {
  if (busy == Busy_) return;
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  Busy_ = busy;
}

void TForm1::ViewsBuilding() {
  SetBusy(true);
  statusBar()->showMessage("Building the formatted view of " + FileNameOf(UnitPath_) + " (" +
                           SizeText(GeneratedText.size()) + " of help source)...");
}

void TForm1::ViewBuilt() {
  if (Formatted_UIRichEdit->Building()) return;
  SetBusy(Generation_->Busy());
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
