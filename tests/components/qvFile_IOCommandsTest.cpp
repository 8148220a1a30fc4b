// The user commands of the file component (New, Open, Save, Save As), the write sequence, the
// safe save with its backup copy and the write guard.

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "components/qvFile_IO.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

using platform::MsgAnswer;
using testing_support::Exists;
using testing_support::InDir;
using testing_support::ReadBytes;
using testing_support::ScriptedUserInterface;
using testing_support::TempDir;

// A file component that writes "new text" and notes its events.
struct Writer {
  // The handlers capture this, so a Writer must stay where it was built: a copy or a move would
  // leave them logging into the old object. The tests therefore create each one in place.
  explicit Writer(const std::string& path) {
    file.SetFilename(path);
    // The temporary name alone does not turn on the safe save. Tests that leave SetMakeBackup off
    // see the target itself being created.
    file.SetTempFilename(kDefaultTempFilename);
    file.OnWrite = [this](platform::Component*, platform::TextWriter& f) {
      log.push_back("write");
      f.Write("new text");
    };
    // Logged separately from "write", so a log holding only "write" shows a save that failed after
    // its text was handed over.
    file.OnWriteComplete = [this](platform::Component*) { log.push_back("complete"); };
  }
  TqvFile_IO file{nullptr};
  std::vector<std::string> log;
};

// A modified document brings up the prompt first, then the dialog runs, then either OnOpen or the
// OnRead and OnReadComplete pair. Each row stops or branches at one of these points, and the log
// shows how far the command got.
TEST(FileIO_Open, OpenCommand) {
  TempDir dir;
  const std::string unit = dir.Write("unit.pas", "unit x;");
  // An empty chosen stands for a cancelled dialog, and dialogs is the number of open dialogs the
  // row must show.
  struct Case {
    const char* name;
    bool modified;
    std::vector<MsgAnswer> answers;
    std::optional<std::string> chosen;
    bool on_open;
    std::vector<std::string> expected;
    size_t dialogs;
  };
  const Case cases[] = {
      {"chosen file is read", false, {}, unit, false, {"read unit x;", "complete"}, 1},
      {"OnOpen replaces the read", true, {MsgAnswer::No}, unit, true, {"open " + unit}, 1},
      {"dialog cancelled", false, {}, std::nullopt, false, {}, 1},
      {"prompt cancelled: no dialog", true, {MsgAnswer::Cancel}, unit, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    ui.answers.assign(c.answers.begin(), c.answers.end());
    // Queued in every row, even the one whose prompt is cancelled. There the result stays unused,
    // and the dialog count of 0 proves that the command stopped earlier.
    ui.dialog_results.push_back(c.chosen);
    TqvFile_IO file(nullptr);
    file.SetDirectory(dir.Path());
    // A bare name joins the folder set just before. When nothing is opened, FullFilename must
    // still give dir.Path() + "before.pas", where Path() already ends with the delimiter.
    file.SetFilename("before.pas");
    // The short form "pas" is expanded by the component: the dialog must receive kPasFilter.
    file.SetFilter("pas");
    file.SetOpenDialogTitle("Open a unit");
    file.SetModified(c.modified);
    std::vector<std::string> log;
    file.OnRead = [&](platform::Component*, platform::TextReader& f) {
      std::string line;
      while (f.ReadLine(line)) log.push_back("read " + line);
    };
    file.OnReadComplete = [&](platform::Component*) { log.push_back("complete"); };
    // OnRead stays assigned in this row too, so a log with only the "open" entry proves that
    // OnOpen takes the place of the read rather than running beside it.
    if (c.on_open) {
      file.OnOpen = [&](platform::Component*, const std::string& name) {
        log.push_back("open " + name);
      };
    }
    file.FileOpen();
    EXPECT_EQ(log, c.expected);
    // Must be an ASSERT, because open_dialogs[0] is read below and does not exist if no dialog was
    // shown.
    ASSERT_EQ(ui.open_dialogs.size(), c.dialogs);
    if (c.dialogs == 1) {
      const platform::FileDialogOptions& o = ui.open_dialogs[0];
      EXPECT_EQ(o.title, "Open a unit");
      // The open dialog starts with an empty name although "before.pas" is set, unlike the save
      // dialog, which proposes the current name.
      EXPECT_EQ(o.file_name, "");
      EXPECT_EQ(o.initial_folder, dir.Path());
      EXPECT_EQ(o.filter, kPasFilter);
      EXPECT_TRUE(o.hide_read_only && o.path_must_exist && o.enable_sizing && o.file_must_exist);
    }
    // A chosen name counts only if the dialog was shown. The last row has one queued but shows no
    // dialog, so the component must keep "before.pas".
    const bool opened = c.chosen && c.dialogs == 1;
    EXPECT_EQ(file.FullFilename(), opened ? unit : dir.Path() + "before.pas");
    // A read clears the flag; OnOpen leaves it alone.
    EXPECT_EQ(file.GetModified(), c.modified && !(opened && !c.on_open));
  }
}

// The result tells the caller whether it may go on: true if there was nothing to save, the user
// said No, or the save was completed. Cancelling either the prompt or the save dialog gives false.
TEST(FileIO_QuerySaveChanges, Answers) {
  TempDir dir;
  struct Case {
    const char* name;
    bool modified;
    std::vector<MsgAnswer> answers;
    std::optional<std::string> save_as;
    bool expected;
    size_t messages;
  };
  const Case cases[] = {
      {"not modified", false, {}, std::nullopt, true, 0},
      {"Cancel", true, {MsgAnswer::Cancel}, std::nullopt, false, 1},
      {"No", true, {MsgAnswer::No}, std::nullopt, true, 1},
      {"Yes, save dialog cancelled", true, {MsgAnswer::Yes}, std::nullopt, false, 1},
      {"Yes, saved", true, {MsgAnswer::Yes}, dir.File("saved.txt"), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    ui.answers.assign(c.answers.begin(), c.answers.end());
    ui.dialog_results.push_back(c.save_as);
    Writer w(dir.File("doc.txt"));
    w.file.SetModified(c.modified);
    EXPECT_EQ(w.file.QuerySaveChanges(), c.expected);
    ASSERT_EQ(ui.messages.size(), c.messages);
    if (c.messages == 1) {
      EXPECT_EQ(ui.messages[0].text, "Do you want to save your changes?");
      EXPECT_EQ(ui.messages[0].caption, "Save Changes");
      EXPECT_EQ(ui.messages[0].icon, platform::MsgIcon::Question);
      EXPECT_EQ(ui.messages[0].buttons, platform::MsgButtons::YesNoCancel);
    }
    // Yes goes through the save dialog, never a plain save.
    EXPECT_EQ(ui.save_dialogs.size(), c.answers == std::vector{MsgAnswer::Yes} ? 1u : 0u);
  }
  // The rows share one folder and only the last one saves. Its text must be under the chosen name,
  // and the missing doc.txt shows that no row wrote to the current name.
  EXPECT_EQ(ReadBytes(dir.File("saved.txt")), "new text");
  EXPECT_FALSE(Exists(dir.File("doc.txt")));
}

// The two calls use up the answers in order: Cancel leaves the name, No empties it. The second
// call prompts again because the flag is still set.
TEST(FileIO_New, EmptiesTheNameButNotTheFlag) {
  ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  TempDir dir;
  Writer w(dir.File("doc.txt"));
  w.file.SetModified(true);
  ui.answers = {MsgAnswer::Cancel, MsgAnswer::No};
  w.file.FileNew();
  EXPECT_EQ(w.file.Filename(), "doc.txt");
  w.file.FileNew();
  EXPECT_EQ(w.file.Filename(), "");
  // Only the name is emptied; the folder survives. Directory() gives it without the trailing
  // delimiter that Path() has, hence the substr.
  EXPECT_EQ(w.file.Directory(), dir.Path().substr(0, dir.Path().size() - 1));
  EXPECT_TRUE(w.file.GetModified());
}

// Each block uses its own file name, so its check for a missing file cannot be upset by an earlier
// block. The modified flag is cleared only where the component itself wrote the file.
TEST(FileIO_Save, SaveCommand) {
  TempDir dir;
  {
    Writer w(dir.File("a.txt"));
    w.file.SetModified(true);
    w.file.FileSave();
    EXPECT_EQ(w.log, (std::vector<std::string>{"write", "complete"}));
    EXPECT_EQ(ReadBytes(dir.File("a.txt")), "new text");  // no line break added
    EXPECT_FALSE(w.file.GetModified());
  }
  {
    Writer w(dir.File("b.txt"));
    std::vector<std::string> saves;
    // The handler gets the full path and takes over the whole save: no file is created, no write
    // event runs, and the flag is left for the handler to clear.
    w.file.OnSave = [&](platform::Component*, const std::string& name) { saves.push_back(name); };
    w.file.SetModified(true);
    w.file.FileSave();
    EXPECT_EQ(saves, std::vector<std::string>{dir.File("b.txt")});
    EXPECT_TRUE(w.log.empty());
    EXPECT_FALSE(Exists(dir.File("b.txt")));
    EXPECT_TRUE(w.file.GetModified());
  }
  {
    Writer w(dir.File("c.txt"));
    // Without OnWrite there is no text to save, so FileSave must not even create the file;
    // otherwise an empty one would be left behind.
    w.file.OnWrite = nullptr;
    w.file.SetModified(true);
    w.file.FileSave();
    EXPECT_TRUE(w.log.empty());
    EXPECT_FALSE(Exists(dir.File("c.txt")));
    EXPECT_TRUE(w.file.GetModified());
  }
}

// The dialog comes first, then a confirmation if the chosen file exists, then the write or OnSave.
// Any answer but Yes to the confirmation ends the command with the old name kept.
TEST(FileIO_SaveAs, SaveAsCommand) {
  TempDir dir;
  const std::string existing = dir.Write("existing.txt", "old");
  const std::string fresh = InDir(dir, "sub/fresh.txt");
  const std::string other = InDir(dir, "sub/other.txt");
  // Puts a file in sub so that the folder exists when the later rows choose names in it. The file
  // itself is not checked.
  dir.Write("sub/keep", "");
  struct Case {
    const char* name;
    std::optional<std::string> chosen;
    std::vector<MsgAnswer> answers;
    bool on_save;
    std::vector<std::string> expected;
    bool confirmed;
  };
  // The order of the rows matters little for existing, which stays present throughout, but fresh
  // must not exist before its row, or a confirmation would appear.
  const Case cases[] = {
      {"cancelled", std::nullopt, {}, false, {}, false},
      {"overwrite refused", existing, {MsgAnswer::No}, false, {}, true},
      {"overwrite cancelled", existing, {MsgAnswer::Cancel}, false, {}, true},
      {"overwrite allowed", existing, {MsgAnswer::Yes}, false, {"write", "complete"}, true},
      {"a new name", fresh, {}, false, {"write", "complete"}, false},
      {"OnSave replaces the write", other, {}, true, {"save " + other}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    ui.answers.assign(c.answers.begin(), c.answers.end());
    ui.dialog_results.push_back(c.chosen);
    Writer w(dir.File("doc.txt"));
    w.file.SetSaveDialogTitle("Save the document");
    if (c.on_save) {
      w.file.OnSave = [&](platform::Component*, const std::string& name) {
        w.log.push_back("save " + name);
      };
    }
    w.file.FileSaveAs();
    EXPECT_EQ(w.log, c.expected);
    ASSERT_EQ(ui.save_dialogs.size(), 1u);
    const platform::FileDialogOptions& o = ui.save_dialogs[0];
    EXPECT_EQ(o.title, "Save the document");
    EXPECT_EQ(o.file_name, "doc.txt");
    EXPECT_EQ(o.initial_folder, platform::paths::SplitPath(dir.File("doc.txt")).folder);
    EXPECT_EQ(o.filter, kAllFilesFilter);
    EXPECT_TRUE(o.hide_read_only && o.path_must_exist && o.enable_sizing);
    // A save must accept a name that does not exist yet, so this option, set for the open dialog,
    // has to be off here.
    EXPECT_FALSE(o.file_must_exist);
    if (c.confirmed) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "OK to overwrite " + existing);
      EXPECT_EQ(ui.messages[0].caption, "Confirm");
      EXPECT_EQ(ui.messages[0].buttons, platform::MsgButtons::YesNoCancel);
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
    // Two log entries mean "write" and "complete". The OnSave row has one entry, so the component
    // must still be called doc.txt although another name was chosen.
    const bool written = c.expected.size() == 2;
    EXPECT_EQ(w.file.FullFilename(), written ? *c.chosen : dir.File("doc.txt"));
  }
  EXPECT_EQ(ReadBytes(existing), "new text");
  EXPECT_EQ(ReadBytes(fresh), "new text");
  EXPECT_FALSE(Exists(other));
}

// An extension of "~" is put before the file's own, so "pas" gives "~pas"; with no extension to
// prefix, or none set, "bak" is used. If the result would be the document's own name, ".bak" is
// appended: unit.bak gives unit.bak.bak.
TEST(FileIO_SafeSave, BackupNames) {
  struct Case {
    const char* name;
    const char* extension;
    bool previous;
    const char* backup;  // "" when none is made
  };
  const Case cases[] = {
      {"unit.pas", "~", true, "unit.~pas"},
      {"unit.pas", "", true, "unit.bak"},
      {"unit.pas", "old", true, "unit.old"},
      {"unit", "~", true, "unit.bak"},
      {"unit.pas", "~", false, ""},
      {"unit.bak", "", true, "unit.bak.bak"},  // never its own backup
      {kDefaultTempFilename, "", true, "qvFile_IO.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.extension);
    TempDir dir;
    if (c.previous) dir.Write(c.name, "previous");
    // When the document itself bears the default temporary name, writing a leftover would replace
    // the "previous" text that the backup is checked against.
    if (std::string(c.name) != kDefaultTempFilename) {
      dir.Write(kDefaultTempFilename, "leftover of a failed save");
    }
    Writer w(dir.File(c.name));
    w.file.SetMakeBackup(true);
    w.file.SetBackupExtention(c.extension);
    w.file.SetModified(true);
    w.file.FileSave();
    EXPECT_EQ(w.log, (std::vector<std::string>{"write", "complete"}));
    EXPECT_EQ(ReadBytes(dir.File(c.name)), "new text");
    if (*c.backup != '\0') {
      EXPECT_EQ(ReadBytes(dir.File(c.backup)), "previous");
    }
    EXPECT_FALSE(Exists(w.file.TempPath()));
    if (std::string(c.name) != kDefaultTempFilename) {
      // A bare temporary name lies beside the file, whatever the current folder.
      EXPECT_EQ(w.file.TempPath(), dir.File(kDefaultTempFilename));
    }
    EXPECT_FALSE(w.file.GetModified());
    // Counting the files catches strays under names not checked above: the document and its backup
    // make 2, a first save without a previous file makes 1.
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, c.previous ? 2u : 1u);
  }
}

// The delete of the leftover is made to fail, yet the save must succeed, because creating the
// temporary file replaces the old content.
TEST(FileIO_SafeSave, LeftoverTempFileIsDeletedFirst) {
  TempDir dir;
  testing_support::FaultyFileSystem files;
  platform::ScopedFileSystem scoped(files);
  const std::string temp = dir.Write(kDefaultTempFilename, "leftover");
  Writer w(dir.File("doc.txt"));
  w.file.SetMakeBackup(true);
  files.fail_delete.insert(temp);  // a failed delete is ignored; the write reports trouble
  w.file.FileSave();
  ASSERT_GE(files.log.size(), 2u);
  EXPECT_EQ(files.log[0], "delete " + temp);
  EXPECT_EQ(files.log[1], "write " + temp);
  EXPECT_EQ(ReadBytes(dir.File("doc.txt")), "new text");
}

// The temporary file lies one folder above the document here, so the commit has to move it into
// out, while the backup is still made beside the document.
TEST(FileIO_SafeSave, TempFileWithAFolderIsUsedAsGiven) {
  TempDir dir;
  dir.Write("out/doc.txt", "previous");
  Writer w(InDir(dir, "out/doc.txt"));
  w.file.SetMakeBackup(true);
  w.file.SetTempFilename(dir.File("doc.tmp"));
  w.file.FileSave();
  EXPECT_EQ(ReadBytes(InDir(dir, "out/doc.txt")), "new text");
  EXPECT_EQ(ReadBytes(InDir(dir, "out/doc.bak")), "previous");
  EXPECT_FALSE(Exists(dir.File("doc.tmp")));
}

// BackupExtention() gives the stored value, which becomes empty, while GetBackupExtention() falls
// back to "bak" when nothing is stored.
TEST(FileIO_SafeSave, SetMakeBackupFalseForgetsTheExtension) {
  TqvFile_IO file(nullptr);
  file.SetBackupExtention("~");
  file.SetMakeBackup(true);
  EXPECT_EQ(file.GetBackupExtention(), "~");
  file.SetMakeBackup(false);
  EXPECT_EQ(file.BackupExtention(), "");
  EXPECT_EQ(file.GetBackupExtention(), "bak");
}

// The backup left by each failure shows the order of the commit: sync the temporary file, delete
// the old backup, link the document to the backup name, rename the temporary file over the
// document. A failed sync still finds "old backup", a failed link finds none, and a failed rename
// finds "previous".
TEST(FileIO_SafeSave, CommitFailuresKeepTheFileUnderItsName) {
  struct Case {
    const char* message;
    const char* failing_step;  // of the fault file system, on the file named below
    const char* failing_file;  // "target", "backup" or "temp"
    const char* backup_after;  // "" = no file
  };
  const Case cases[] = {
      {"Unable to delete backup file.", "delete", "backup", "old backup"},
      {"Unable to create backup file.", "link", "target", ""},
      {"Unable to complete the file save.", "sync", "temp", "old backup"},
      {"Unable to complete the file save.", "rename", "temp", "previous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failing_step) + " " + c.failing_file);
    TempDir dir;
    const std::string target = dir.Write("doc.txt", "previous");
    const std::string backup = dir.Write("doc.bak", "old backup");
    const std::string temp = dir.File(kDefaultTempFilename);
    const std::map<std::string, std::string> paths = {
        {"target", target}, {"backup", backup}, {"temp", temp}};
    testing_support::FaultyFileSystem files;
    platform::ScopedFileSystem scoped(files);
    files.fail[c.failing_step][paths.at(c.failing_file)] = testing_support::AccessDenied();
    Writer w(target);
    w.file.SetMakeBackup(true);
    w.file.SetModified(true);
    std::string reported;
    // Returning false lets the error travel on to the caller. The name passed in is that of the
    // temporary file, the one being written, while the message names the document.
    w.file.OnWriteError = [&](platform::Component*, const std::string& name, platform::Error& e) {
      reported = name + ": " + e.Message();
      return false;
    };
    // The message says why and names the document.
    const std::string message = std::string(c.message) + " \"" + target +
                                "\": " + platform::SystemErrorText(testing_support::AccessDenied());
    try {
      w.file.FileSave();
      ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(reported, temp + ": " + message);
    EXPECT_EQ(w.log, std::vector<std::string>{"write"});  // no OnWriteComplete
    EXPECT_FALSE(w.file.GetModified());                   // cleared before the commit
    // The new text stays in the temporary file after a failed commit, so neither version is lost.
    EXPECT_EQ(ReadBytes(temp), "new text");
    EXPECT_EQ(ReadBytes(target), "previous");
    EXPECT_EQ(ReadBytes(backup), c.backup_after);
    // ReadBytes gives an empty text for a missing file as well, so this check tells a missing
    // backup from an empty one.
    EXPECT_EQ(Exists(backup), *c.backup_after != '\0');
  }
}

// The create fails before OnWrite can run, so the log stays empty and the flag stays set whether
// or not the handler deals with the error.
TEST(FileIO_WriteGuard, ExtendedMessagesAndOnWriteError) {
  struct Case {
    int code;
    const char* suffix;
  };
#ifdef _WIN32
  const Case cases[] = {
      {19, " - Floppy is write protected"}, {21, " - No disk in floppy drive"}, {5, ""}};
#else
  // The numbers 19 and 21 get a suffix on Windows but must get none here, where the system's own
  // error constants decide. ENOMEDIUM is not defined on every system, hence the inner condition.
  const Case cases[] = {{EROFS, " - Floppy is write protected"},
#ifdef ENOMEDIUM
                        {ENOMEDIUM, " - No disk in floppy drive"},
#endif
                        {19, ""},
                        {21, ""},
                        {EACCES, ""}};
#endif
  for (const Case& c : cases) {
    for (const bool handled : {false, true}) {
      SCOPED_TRACE(std::to_string(c.code) + (handled ? " handled" : ""));
      TempDir dir;
      testing_support::FaultyFileSystem files;
      platform::ScopedFileSystem scoped(files);
      const std::string target = dir.File("doc.txt");
      // The safe save is off, so the file being created is the document itself and the failure is
      // keyed to its path.
      files.fail_open_write[target] = c.code;
      Writer w(target);
      w.file.SetModified(true);
      std::string reported;
      w.file.OnWriteError = [&](platform::Component*, const std::string& name, platform::Error& e) {
        reported = name + ": " + e.Message();
        return handled;
      };
      const std::string expected =
          "Cannot create file \"" + target + "\". " + platform::SystemErrorText(c.code) + c.suffix;
      if (handled) {
        EXPECT_NO_THROW(w.file.FileSave());
      } else {
        const auto e = testing_support::Caught<platform::InOutError>([&] { w.file.FileSave(); });
        ASSERT_TRUE(e) << "no error";
        EXPECT_EQ(e->Message(), expected);
        EXPECT_EQ(e->Code(), c.code);
      }
      // Checked for both return values: the handler already sees the extended message, so the
      // suffix is added before it is called.
      EXPECT_EQ(reported, target + ": " + expected);
      EXPECT_TRUE(w.log.empty());
      EXPECT_TRUE(w.file.GetModified());
    }
  }
}

// With the safe save off, the text goes straight into the document, so "part" is what remains
// there. Reading it back right after the exception needs the writer to have been closed while the
// error passed through.
TEST(FileIO_WriteGuard, FailingOnWriteClosesTheFileAndKeepsTheFlag) {
  TempDir dir;
  Writer w(dir.File("doc.txt"));
  w.file.OnWrite = [](platform::Component*, platform::TextWriter& f) {
    f.Write("part");
    throw platform::Error("the document could not be made");
  };
  w.file.SetModified(true);
  EXPECT_THROW(w.file.FileSave(), platform::Error);
  EXPECT_EQ(ReadBytes(dir.File("doc.txt")), "part");
  EXPECT_TRUE(w.file.GetModified());
  EXPECT_TRUE(w.log.empty());
}

}  // namespace
