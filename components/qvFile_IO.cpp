/*
 * Ties one file name to the user commands on it and moves content between that file and a bound
 * memo, a bound image or the event handlers. The commands ask about unsaved changes or show a
 * dialog where needed, then end in LoadFile or SaveFile unless OnOpen or OnSave takes over. Both
 * report success through DoReadComplete or DoWriteComplete, and offer failures to the error events
 * before rethrowing them. With backups on, SaveFile writes to a temporary path, and CommitBackup
 * then keeps the old file under a second name and renames the new one into place.
 */
#include "components/qvFile_IO.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <typeinfo>

#include "platform/Paths.h"
#include "platform/StagedFile.h"
#include "platform/UserInterface.h"

namespace scrivet::components {

namespace {

namespace paths = platform::paths;

// The write conditions that get an extended message. Windows names them by its own codes;
// elsewhere the equivalent conditions are a read-only file system and a missing medium.
#ifdef _WIN32
constexpr int kWriteProtected = 19;
constexpr int kNotReady = 21;
#else
constexpr int kWriteProtected = EROFS;
#ifdef ENOMEDIUM
constexpr int kNotReady = ENOMEDIUM;
#else
// Values of errno are positive, so -1 matches none of them and the extra text is left out.
constexpr int kNotReady = -1;
#endif
#endif

// Changes the message inside the caught object, so the handler's later rethrow carries the longer
// text. Errors that are not an InOutError pass through unchanged.
void ExtendWriteMessage(platform::Error& E) {
  auto* io = dynamic_cast<platform::InOutError*>(&E);
  if (io == nullptr) return;
  if (io->Code() == kWriteProtected) {
    io->SetMessage(io->Message() + " - Floppy is write protected");
  } else if (io->Code() == kNotReady) {
    io->SetMessage(io->Message() + " - No disk in floppy drive");
  }
}

}  // namespace

TqvCustomFile_IO::TqvCustomFile_IO(platform::Component* Owner)
    : platform::Component(Owner),
      OpenDialog_(new OpenFileDialog(this)),
      SaveDialog_(new SaveFileDialog(this)) {
  UpdateFullFilename();
}

TqvCustomFile_IO::~TqvCustomFile_IO() {
  delete SaveDialog_;
  delete OpenDialog_;
}

// The default temporary name and folder are set first, because LoadFile depends on FullFilename_,
// which SetDirectory rebuilds.
void TqvCustomFile_IO::Loaded() {
  if (Designing()) return;
  if (TempFilename_.empty()) SetTempFilename(kDefaultTempFilename);
  if (Directory_.empty()) SetDirectory(paths::ProgramFolder());
  if (OpenOnLoad_) {
    // Automatic reading happens once per component.
    OpenOnLoad_ = false;
    LoadFile();
  }
}

// A bound control that is being destroyed is let go here, so Control_ does not dangle. SetControl
// asked for this call through FreeNotification.
void TqvCustomFile_IO::Notification(platform::Component* AComponent,
                                    platform::Operation Operation) {
  platform::Component::Notification(AComponent, Operation);
  if (Operation == platform::Operation::Remove && AComponent != nullptr && AComponent == Control_) {
    SetControl(nullptr);
  }
}

// FullFilename_ is derived, so it must be rebuilt after a change to Directory_ or Filename_. On a
// system with "/" as its delimiter, "/docs" and "a.txt" give "/docs/a.txt".
void TqvCustomFile_IO::UpdateFullFilename() {
  FullFilename_ = paths::IncludeTrailingPathDelimiter(Directory_) + Filename_;
}

// The cast gives null both when nothing is bound and when the control is of another kind, so
// callers test the result instead of Control_.
MemoControl* TqvCustomFile_IO::Memo() const {
  return dynamic_cast<MemoControl*>(Control_);
}

ImageControl* TqvCustomFile_IO::Image() const {
  return dynamic_cast<ImageControl*>(Control_);
}

// GetWriteFilename and CommitBackup each work the path out anew, so the file name, folder and
// temporary name must not change between them, for example in an OnWrite handler. The bare name
// "t.tmp" with the folder "/docs" gives "/docs/t.tmp"; a name with a folder is used as it stands.
std::string TqvCustomFile_IO::TempPath() const {
  // Before the loaded step the name may still be empty; the default is meant then too.
  const std::string name = TempFilename_.empty() ? kDefaultTempFilename : TempFilename_;
  std::string path = paths::SplitPath(name).has_folder
                         ? name
                         : paths::IncludeTrailingPathDelimiter(Directory_) + name;
  // The temporary file is deleted before a save and renamed onto the file at the end, so it
  // must never be the file itself.
  if (path == FullFilename_) path += ".tmp";
  return path;
}

// A filter belongs to the kind of control it was chosen for, so it is dropped on unbinding or when
// the dynamic class changes. A first binding at run time keeps a filter set earlier. With a null
// Value the class comparison is skipped, so typeid is not applied to a control that is being
// removed.
void TqvCustomFile_IO::SetControl(BoundControl* Value) {
  const bool other_class =
      Control_ != nullptr && Value != nullptr && typeid(*Control_) != typeid(*Value);
  const bool first_in_designer = Control_ == nullptr && Designing() && !Loading();
  if (other_class || Value == nullptr || first_in_designer) Filter_.clear();
  if (Control_ != nullptr && Control_ != Value) Control_->RemoveFreeNotification(this);
  Control_ = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TqvCustomFile_IO::DoReadComplete() {
  SetModified(false);
  if (OnReadComplete) OnReadComplete(this);
}

void TqvCustomFile_IO::DoWriteComplete() {
  SetModified(false);
  // Until this call the new content lies under the temporary name. It runs before OnWriteComplete,
  // so the handler finds the finished file, and it is not told of success when the commit throws.
  if (MakeBackup_) CommitBackup();
  if (OnWriteComplete) OnWriteComplete(this);
}

// A missing file is settled in stages: the open dialog if enabled, then OnNotFound, then the read
// error event, and at last an exception. A file picked in the dialog returns false, so LoadFile
// goes on with the new name; a cancelled dialog falls through to the next stage.
bool TqvCustomFile_IO::FileNotFound() {
  if (platform::Files().FileExists(FullFilename_)) return false;
  if (AutoOpenDialog_) {
    OpenDialog_->FileName = Filename_;
    OpenDialog_->InitialDir = Directory_;
    OpenDialog_->Filter = GetFilter();
    if (OpenDialog_->Execute()) {
      SetFilename(OpenDialog_->FileName);
      return false;
    }
  }
  if (OnNotFound) {
    OnNotFound(this, FullFilename_);
    return true;
  }
  platform::FileOpenError error("File not found\n\n        " + FullFilename_);
  if (DoReadError(FullFilename_, error)) return true;
  throw error;
}

void TqvCustomFile_IO::SetDirectory(const std::string& Value) {
  Directory_ = Value;
  UpdateFullFilename();
}

// A path with a folder moves the component to that folder, while a bare name stays in the current
// Directory_.
void TqvCustomFile_IO::SetFilename(const std::string& Value) {
  const paths::SplitName split = paths::SplitPath(Value);
  Filename_ = split.name;
  if (split.has_folder) Directory_ = split.folder;
  UpdateFullFilename();
}

void TqvCustomFile_IO::SetAutoOpenDialog(bool Value) {
  AutoOpenDialog_ = Value;
}

std::string TqvCustomFile_IO::GetOpenDialogTitle() {
  return OpenDialog_->Title;
}

void TqvCustomFile_IO::SetOpenDialogTitle(const std::string& Value) {
  OpenDialog_->Title = Value;
}

std::string TqvCustomFile_IO::GetSaveDialogTitle() {
  return SaveDialog_->Title;
}

void TqvCustomFile_IO::SetSaveDialogTitle(const std::string& Value) {
  SaveDialog_->Title = Value;
}

// The bound control's own flag wins over the stored one, since the user edits there. Without a
// memo or image, the last value given to SetModified counts.
bool TqvCustomFile_IO::GetModified() {
  if (MemoControl* memo = Memo()) {
    Modified_ = memo->Modified();
  } else if (ImageControl* image = Image()) {
    Modified_ = image->HasGraphic() && image->GraphicModified();
  }
  return Modified_;
}

void TqvCustomFile_IO::SetModified(bool Value) {
  Modified_ = Value;
  if (MemoControl* memo = Memo()) {
    memo->SetModified(Value);
  } else if (ImageControl* image = Image()) {
    if (image->HasGraphic()) image->SetGraphicModified(Value);
  }
}

// The designer shows the empty setting as it is; at run time empty means "bak".
std::string TqvCustomFile_IO::GetBackupExtention() {
  if (BackupExtention_.empty() && !Designing()) return "bak";
  return BackupExtention_;
}

// "pas" and "c" are short names for built-in filters; other text is used as given. Only an empty
// filter lets the bound control decide.
std::string TqvCustomFile_IO::GetFilter() {
  if (Designing()) return Filter_;
  if (Filter_ == "pas") return kPasFilter;
  if (Filter_ == "c") return kCFilter;
  if (!Filter_.empty()) return Filter_;
  if (Memo() != nullptr) return kMemoFilter;
  if (ImageControl* image = Image()) return image->PictureFilter();
  return kAllFilesFilter;
}

// Switching backups off also forgets the extension, so one set before that call is lost.
void TqvCustomFile_IO::SetMakeBackup(bool Value) {
  MakeBackup_ = Value;
  if (!Value) BackupExtention_.clear();
}

void TqvCustomFile_IO::SetTempFilename(const std::string& Value) {
  TempFilename_ = Value;
}

// Without a handler the answer is false, which makes the caller rethrow.
bool TqvCustomFile_IO::DoReadError(const std::string& AFilename, platform::Error& E) {
  return OnReadError ? OnReadError(this, AFilename, E) : false;
}

bool TqvCustomFile_IO::DoWriteError(const std::string& AFilename, platform::Error& E) {
  return OnWriteError ? OnWriteError(this, AFilename, E) : false;
}

// Answering No returns true but leaves the modified flag set, so if the user then cancels the
// dialog in FileOpen, the changes still count as unsaved.
bool TqvCustomFile_IO::QuerySaveChanges() {
  if (!GetModified()) return true;
  const platform::MsgAnswer answer =
      platform::UI().MessageBox("Do you want to save your changes?", "Save Changes",
                                platform::MsgIcon::Question, platform::MsgButtons::YesNoCancel);
  if (answer == platform::MsgAnswer::No) return true;
  if (answer != platform::MsgAnswer::Yes) return false;
  // Yes goes through the save dialog, not a plain save; a cancelled or failed save keeps
  // the changes and so stops the caller.
  FileSaveAs();
  return !GetModified();
}

std::string TqvCustomFile_IO::GetWriteFilename() {
  if (!MakeBackup_) return FullFilename_;
  const std::string temp = TempPath();
  // A leftover of an earlier failed save; if it cannot go, the write reports it.
  if (platform::Files().FileExists(temp)) (void)platform::Files().DeleteFile(temp);
  return temp;
}

// SaveFile reaches this inside its try block, so failures thrown here go to OnWriteError too.
void TqvCustomFile_IO::CommitBackup() {
  std::string extension;
  // With "~" the file's own extension is marked: "notes.txt" gets the backup "notes.~txt", and a
  // name without an extension gets ".bak".
  if (GetBackupExtention() == "~") {
    const std::string own = paths::ExtractFileExt(Filename_);
    extension = own.empty() ? ".bak" : ".~" + own.substr(1);
  } else {
    extension = "." + GetBackupExtention();
  }
  if (extension == ".") extension = ".bak";
  std::string backup = paths::ChangeFileExt(FullFilename_, extension);
  // A file that already carries the backup extension keeps its previous content beside it
  // instead of deleting it as an old backup.
  if (backup == FullFilename_) backup += extension;

  platform::FileSystem& files = platform::Files();
  const std::string temp = TempPath();
  const auto fail = [&](const char* what, const std::error_code& ec) {
    throw platform::Error(std::string(what) + " \"" + FullFilename_ +
                          "\": " + platform::SystemErrorText(ec));
  };
  // The new content is on the disk before it takes the file's name.
  if (const std::error_code ec = files.SyncFile(temp))
    fail("Unable to complete the file save.", ec);
  if (files.FileExists(backup)) {
    if (const std::error_code ec = files.DeleteFile(backup))
      fail("Unable to delete backup file.", ec);
  }
  // The backup is a second name for the current file, made before the replacing rename, so
  // the file never loses its name on the way.
  if (files.FileExists(FullFilename_)) {
    if (const std::error_code ec = files.LinkOrCopyFile(FullFilename_, backup)) {
      fail("Unable to create backup file.", ec);
    }
  }
  const platform::PutInPlaceResult put = platform::PutInPlace(temp, FullFilename_, true);
  // A failed rename is reported first. A failed folder flush also counts as an error here,
  // although the new content already has its name by then.
  if (const std::error_code ec = put.rename ? put.rename : put.folder) {
    fail("Unable to complete the file save.", ec);
  }
}

void TqvCustomFile_IO::FileNew() {
  if (!QuerySaveChanges()) return;
  if (MemoControl* memo = Memo()) memo->ClearLines();
  if (ImageControl* image = Image()) image->ClearPicture();
  SetFilename("");
}

void TqvCustomFile_IO::FileOpen() {
  OpenDialog_->FileName.clear();
  OpenDialog_->InitialDir = Directory_;
  OpenDialog_->Filter = GetFilter();
  if (!QuerySaveChanges()) return;
  if (!OpenDialog_->Execute()) return;
  const std::string chosen = OpenDialog_->FileName;
  // The name is set before the event, so an OnOpen handler already sees the new FullFilename.
  SetFilename(chosen);
  if (OnOpen) {
    OnOpen(this, chosen);
  } else {
    LoadFile();
  }
}

void TqvCustomFile_IO::FileSave() {
  if (OnSave) {
    OnSave(this, FullFilename_);
  } else {
    SaveFile(FullFilename_);
  }
}

// Declining the overwrite question returns with the name and content untouched.
void TqvCustomFile_IO::FileSaveAs() {
  SaveDialog_->FileName = Filename_;
  SaveDialog_->InitialDir = Directory_;
  SaveDialog_->Filter = GetFilter();
  if (!SaveDialog_->Execute()) return;
  const std::string chosen = SaveDialog_->FileName;
  if (platform::Files().FileExists(chosen) &&
      platform::UI().Confirm("OK to overwrite " + chosen, platform::MsgButtons::YesNoCancel) !=
          platform::MsgAnswer::Yes) {
    return;
  }
  if (OnSave) {
    // The handler gets the chosen path while FullFilename still names the old file, and must take
    // over the new name itself. TqvINI_File depends on this: it copies from the old file and calls
    // SetFilename after the rename.
    OnSave(this, chosen);
  } else {
    SaveFile(chosen);
  }
}

void TqvCustomFile_IO::OpenFile(const std::string& AFilename) {
  SetFilename(AFilename);
  LoadFile();
}

void TqvCustomFile_IO::LoadFile() {
  // This stands outside the try block, so a missing file is not offered to OnReadError twice.
  if (FileNotFound()) return;
  // Taken after the check above, because its dialog may have changed the name.
  const std::string path = FullFilename_;
  try {
    if (MemoControl* memo = Memo()) {
      memo->LoadLinesFromFile(path);
      DoReadComplete();
    } else if (ImageControl* image = Image()) {
      try {
        image->LoadPictureFromFile(path);
      } catch (...) {
        // A failed load leaves an empty picture, not a partly loaded one.
        image->ClearPicture();
        throw;
      }
      DoReadComplete();
    } else if (Control_ == nullptr && OnRead) {
      std::unique_ptr<platform::TextReader> file = platform::Files().OpenRead(path);
      OnRead(this, *file);
      DoReadComplete();
    }
  } catch (platform::InvalidPictureError&) {
    throw;
  } catch (platform::Error& E) {
    if (DoReadError(path, E)) return;
    throw;
  } catch (std::exception& e) {
    // A handler's own failure is offered to the error event like any other.
    platform::Error E(e.what());
    if (DoReadError(path, E)) return;
    // Rethrows the original exception; the wrapper E serves just the event.
    throw;
  }
}

void TqvCustomFile_IO::SaveFile(const std::string& AFilename) {
  // The name must be set first, because GetWriteFilename builds its path from it.
  SetFilename(AFilename);
  const std::string target = GetWriteFilename();
  try {
    if (MemoControl* memo = Memo()) {
      memo->SaveLinesToFile(target);
      DoWriteComplete();
    } else if (ImageControl* image = Image()) {
      image->SavePictureToFile(target);
      DoWriteComplete();
    } else if (OnWrite) {
      std::unique_ptr<platform::TextWriter> file = platform::Files().OpenWrite(target);
      OnWrite(this, *file);
      // Closing explicitly lets a late write error surface inside the try block, and the writer is
      // released before CommitBackup flushes and renames the file.
      file->Close();
      file.reset();
      DoWriteComplete();
    }
  } catch (platform::Error& E) {
    ExtendWriteMessage(E);
    // The temporary file of a safe save is a detail: the message names the document.
    if (target != FullFilename_) platform::NameInstead(E, target, FullFilename_);
    // The handler receives the path that was written, which is the temporary one when backups are
    // on.
    if (DoWriteError(target, E)) return;
    throw;
  } catch (std::exception& e) {
    platform::Error E(e.what());
    if (DoWriteError(target, E)) return;
    throw;
  }
}

}  // namespace scrivet::components
