// A crash at any step of a save leaves the old or the new text under the file's name, never
// neither: the saves of the settings component and the file component's safe save, crashed at
// every step of the file functions in turn.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FaultyFileSystem.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "components/qvFile_IO.h"
#include "components/qvINI_File.h"
#include "platform/FileSystem.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

using testing_support::Crash;
using testing_support::Exists;
using testing_support::FaultyFileSystem;
using testing_support::ReadBytes;
using testing_support::TempDir;

struct Outcome {
  bool crashed;
  std::string target;  // its text, or "(none)"
  std::string backup;
};

// Runs save on a fresh folder with a crash at step crash_at (0: none).
Outcome RunCrashed(size_t crash_at, const std::function<void(TempDir&)>& prepare,
                   const std::function<void(TempDir&)>& save, const std::string& target,
                   const std::string& backup) {
  TempDir dir;
  prepare(dir);
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped_ui(ui);
  FaultyFileSystem files;
  files.crash_at = crash_at;
  Outcome outcome{false, {}, {}};
  {
    platform::ScopedFileSystem scoped(files);
    try {
      save(dir);
    } catch (const Crash&) {
      outcome.crashed = true;
    }
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  const auto text = [&](const std::string& name) {
    return Exists(dir.File(name)) ? ReadBytes(dir.File(name)) : "(none)";
  };
  outcome.target = text(target);
  outcome.backup = text(backup);
  return outcome;
}

// Crashes at step 1, 2, ... until a save runs to its end, checking each time.
void CrashAtEveryStep(const std::function<void(TempDir&)>& prepare,
                      const std::function<void(TempDir&)>& save, const std::string& target,
                      const std::string& old_text, const std::string& new_text,
                      const std::string& backup, const std::string& old_backup) {
  for (size_t step = 1;; ++step) {
    SCOPED_TRACE("crash at step " + std::to_string(step));
    const Outcome o = RunCrashed(step, prepare, save, target, backup);
    if (!o.crashed) {
      EXPECT_EQ(o.target, new_text);
      EXPECT_GT(step, 3u);  // the save has steps to crash in
      return;
    }
    EXPECT_TRUE(o.target == old_text || o.target == new_text) << o.target;
    // The backup is the old backup, missing, or the previous text: never something else.
    EXPECT_TRUE(o.backup == old_backup || o.backup == "(none)" || o.backup == old_text) << o.backup;
    ASSERT_LT(step, 100u);
  }
}

TEST(CrashDuringSave, SettingsFileIsAlwaysThereWithTheOldOrTheNewText) {
  for (const bool backup_on_save : {false, true}) {
    SCOPED_TRACE(backup_on_save ? "with a backup" : "without a backup");
    CrashAtEveryStep(
        [](TempDir& dir) {
          dir.Write("HelpParse.ini", "; settings\r\nk=old\r\n");
          dir.Write("HelpParse.bak", "older\r\n");
        },
        [backup_on_save](TempDir& dir) {
          TqvINI_File ini(nullptr);
          ini.SetFilename(dir.File("HelpParse.ini"));
          ini.LoadFile();
          ini.SetBackupOnSave(backup_on_save);
          ini.WriteString("__StartOfFile", "k", "new");
          ini.FileSave();
        },
        "HelpParse.ini", "; settings\r\nk=old\r\n", "; settings\r\nk=new\r\n", "HelpParse.bak",
        "older\r\n");
  }
}

TEST(CrashDuringSave, SafeSaveOfTheFileComponentKeepsTheDocument) {
  CrashAtEveryStep(
      [](TempDir& dir) {
        dir.Write("doc.txt", "previous");
        dir.Write("doc.bak", "old backup");
      },
      [](TempDir& dir) {
        TqvFile_IO file(nullptr);
        file.SetFilename(dir.File("doc.txt"));
        file.SetTempFilename(kDefaultTempFilename);
        file.SetMakeBackup(true);
        file.OnWrite = [](platform::Component*, platform::TextWriter& f) { f.Write("new text"); };
        file.FileSave();
      },
      "doc.txt", "previous", "new text", "doc.bak", "old backup");
}

}  // namespace
