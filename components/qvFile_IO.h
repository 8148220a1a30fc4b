#pragma once
// The file component: one file name and the user commands on that file. New, Open (open
// dialog), Save, Save As (save dialog with an overwrite confirmation), reading and writing
// through events that receive the open text file, an optional safe save through a temporary
// file that keeps the previous file as a backup copy, and a modified flag with a prompt to
// save changes. A bound memo or image control is read and written directly instead.

#include <functional>
#include <string>

#include "components/Controls.h"
#include "components/FileDialogs.h"
#include "platform/Component.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace scrivet::components {

using TNotifyEvent = std::function<void(platform::Component* Sender)>;
using Tqv_FileEvent =
    std::function<void(platform::Component* Sender, const std::string& AFilename)>;
using Tqv_FileOpenEvent = std::function<void(platform::Component* Sender, platform::TextReader& F)>;
using Tqv_FileWriteEvent =
    std::function<void(platform::Component* Sender, platform::TextWriter& F)>;
// True means the error has been dealt with.
using Tqv_FileErrorEvent = std::function<bool(platform::Component* Sender,
                                              const std::string& AFilename, platform::Error& E)>;

// Built-in dialog filters.
inline constexpr const char* kPasFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.pas;*.dfm;*.dpr|Text Files (*.txt)|*.txt|"
    "Ini Files (*.ini)|*.ini|Delphi Source (*.pas)|*.pas|Delphi text (pas dfm dpr)|"
    "*.pas;*.dfm;*.dpr|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|"
    "Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*";
inline constexpr const char* kCFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.c;*.cpp;*.cxx;*.h;*.hpp;makefile|"
    "Text Files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|C++ Source (*.c *.cpp *.h *.hpp)|"
    "*.c;*.cpp;*.cxx;*.h;*.hpp;makefile|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|"
    "Config Files (*.cfg)|*.cfg|All Files (*.*)|*.*";
inline constexpr const char* kMemoFilter =
    "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg|Text Files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|"
    "Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files (*.cfg)|*.cfg|"
    "All Files (*.*)|*.*";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*";
inline constexpr const char* kDefaultTempFilename = "qvFile_IO.tempfile";

class TqvCustomFile_IO : public platform::Component {
 public:
  explicit TqvCustomFile_IO(platform::Component* Owner);
  ~TqvCustomFile_IO() override;

  // Properties.
  const std::string& Filename() const { return Filename_; }
  const std::string& Directory() const { return Directory_; }
  // IncludeTrailingPathDelimiter(Directory) followed by Filename.
  const std::string& FullFilename() const { return FullFilename_; }
  // The stored filter; GetFilter gives the one the dialogs use.
  const std::string& Filter() const { return Filter_; }
  void SetFilter(std::string Value) { Filter_ = std::move(Value); }
  bool OpenOnLoad() const { return OpenOnLoad_; }
  void SetOpenOnLoad(bool Value) { OpenOnLoad_ = Value; }
  BoundControl* Control() const { return Control_; }
  bool AutoOpenDialog() const { return AutoOpenDialog_; }
  // The stored extension; GetBackupExtention gives the one a backup uses.
  const std::string& BackupExtention() const { return BackupExtention_; }
  void SetBackupExtention(std::string Value) { BackupExtention_ = std::move(Value); }
  bool MakeBackup() const { return MakeBackup_; }
  const std::string& TempFilename() const { return TempFilename_; }
  OpenFileDialog& OpenDialog() { return *OpenDialog_; }
  SaveFileDialog& SaveDialog() { return *SaveDialog_; }

  // Events; an empty one is skipped.
  Tqv_FileEvent OnOpen;
  Tqv_FileEvent OnSave;
  Tqv_FileOpenEvent OnRead;
  Tqv_FileWriteEvent OnWrite;
  Tqv_FileEvent OnNotFound;
  TNotifyEvent OnReadComplete;
  TNotifyEvent OnWriteComplete;
  Tqv_FileErrorEvent OnReadError;
  Tqv_FileErrorEvent OnWriteError;

  // Operations a derived component may replace, in their order.
  virtual void SetControl(BoundControl* Value);
  virtual void DoReadComplete();
  virtual void DoWriteComplete();
  // True when the file is missing and the miss has been dealt with, so nothing is read.
  virtual bool FileNotFound();
  virtual void SetDirectory(const std::string& Value);
  virtual void SetFilename(const std::string& Value);
  virtual void SetAutoOpenDialog(bool Value);
  virtual std::string GetOpenDialogTitle();
  virtual void SetOpenDialogTitle(const std::string& Value);
  virtual std::string GetSaveDialogTitle();
  virtual void SetSaveDialogTitle(const std::string& Value);
  virtual bool GetModified();
  virtual void SetModified(bool Value);
  virtual std::string GetBackupExtention();
  virtual std::string GetFilter();
  virtual void SetMakeBackup(bool Value);
  virtual void SetTempFilename(const std::string& Value);
  virtual bool DoReadError(const std::string& AFilename, platform::Error& E);
  virtual bool DoWriteError(const std::string& AFilename, platform::Error& E);
  // The prompt to save changes; true means the caller may go on.
  virtual bool QuerySaveChanges();
  virtual std::string GetWriteFilename();
  virtual void CommitBackup();
  virtual void FileNew();
  virtual void FileOpen();
  virtual void FileSave();
  virtual void FileSaveAs();
  virtual void OpenFile(const std::string& AFilename);
  virtual void LoadFile();
  virtual void SaveFile(const std::string& AFilename);

  // Where the temporary file of a safe save lies: TempFilename, or for a bare name the file of
  // that name in Directory, so the final rename never crosses file systems.
  std::string TempPath() const;

 protected:
  void Loaded() override;
  void Notification(platform::Component* AComponent, platform::Operation Operation) override;

 private:
  void UpdateFullFilename();
  MemoControl* Memo() const;
  ImageControl* Image() const;

  std::string Filename_;
  std::string Directory_;
  std::string FullFilename_;
  std::string Filter_;
  bool OpenOnLoad_ = false;
  BoundControl* Control_ = nullptr;
  bool AutoOpenDialog_ = false;
  std::string BackupExtention_;
  bool MakeBackup_ = false;
  std::string TempFilename_;
  bool Modified_ = false;
  OpenFileDialog* OpenDialog_;  // owned through the component owner
  SaveFileDialog* SaveDialog_;
};

// The file component as a form places and configures it: every property and event offered.
class TqvFile_IO : public TqvCustomFile_IO {
 public:
  using TqvCustomFile_IO::TqvCustomFile_IO;
};

}  // namespace scrivet::components
