// The file components on Windows: FullFilename with drive letters and network paths, and the
// read-only attribute on save, with real attributes (CI runs this as root under Wine).
#include <gtest/gtest.h>

#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "WinFiles.h"
#include "components/qvFile_IO.h"
#include "components/qvINI_File.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::TempDir;

TEST(WindowsFileIO, FullFilenameJoinsWithOneBackslash) {
  struct Case {
    std::string directory, filename;  // SetDirectory, then SetFilename
    std::string expected_directory, expected_full;
  };
  const Case cases[] = {
      {"C:\\src", "unit.pas", "C:\\src", "C:\\src\\unit.pas"},
      {"C:\\src\\", "unit.pas", "C:\\src\\", "C:\\src\\unit.pas"},
      {"C:\\src", "D:\\out\\unit_gen.rtf", "D:\\out", "D:\\out\\unit_gen.rtf"},
      {"C:\\src", "D:\\unit.pas", "D:\\", "D:\\unit.pas"},
      {"C:\\src", "\\\\server\\share\\unit.pas", "\\\\server\\share",
       "\\\\server\\share\\unit.pas"},
      {"C:\\src", "C:/tools/unit.pas", "C:/tools", "C:/tools\\unit.pas"},
      {"", "unit.pas", "", "\\unit.pas"},
      {"C:\\src", "", "C:\\src", "C:\\src\\"},
  };
  for (const Case& c : cases) {
    TqvFile_IO file(nullptr);
    // The order matters: the directory goes in first so that the cases can show a folder in the
    // file name overriding it.
    file.SetDirectory(c.directory);
    file.SetFilename(c.filename);
    EXPECT_EQ(file.Directory(), c.expected_directory) << c.directory << " + " << c.filename;
    EXPECT_EQ(file.FullFilename(), c.expected_full) << c.directory << " + " << c.filename;
  }
}

// A settings component loaded from a real file, its messages collected.
struct Settings {
  explicit Settings(const std::string& path) : scoped(ui) {
    ini.SetFilename(path);
    ini.LoadFile();
    // Changes the loaded Yes to No, so the file written by a later save can be told from the one
    // on disk.
    ini.WriteString("options", "Examples", "No");
  }
  // Members are built in the order of declaration and destroyed in reverse. ui must therefore
  // stand before scoped, which is constructed from it, and ini comes last so that it is gone
  // before the user interface is.
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped;
  TqvINI_File ini{nullptr};
};

// Saving settings gets past the read-only attribute, unlike the saves through TqvFile_IO further
// down. The target is replaced in both cases, and the backup takes the previous settings only when
// backups are on.
TEST(WindowsSettingsSave, ClearsTheReadOnlyAttributeOfTargetAndBackup) {
  struct Case {
    const char* name;
    bool backup_on_save;
  };
  for (const Case& c : {Case{"read-only file, no backup", false},
                        Case{"read-only backup of a read-only file", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("HelpParse.ini", "[options]\r\nExamples=Yes\r\n");
    const std::string bak = dir.Write("HelpParse.bak", "old backup");
    // The attributes are set once both files have their contents, since a read-only file could not
    // be written by the setup itself.
    win_test::MakeReadOnly(path);
    win_test::MakeReadOnly(bak);
    Settings s(path);
    s.ini.SetBackupOnSave(c.backup_on_save);
    s.ini.FileSave();
    // The streamed text is evaluated only when the check fails, that is when there is at least one
    // message, so front() is not called on an empty list.
    EXPECT_TRUE(s.ui.messages.empty()) << s.ui.messages.front().text;
    EXPECT_EQ(ReadBytes(path), "[options]\r\nExamples=No\r\n");
    // A missing file would fail here too: Attributes then returns kInvalid, in which the read-only
    // bit is set.
    EXPECT_EQ(win_test::Attributes(path) & win_test::kReadOnly, 0u);
    EXPECT_EQ(ReadBytes(bak), c.backup_on_save ? "[options]\r\nExamples=Yes\r\n" : "old backup");
    EXPECT_FALSE(Exists(dir.File("HelpParse.qvb")));
  }
}

// The new text goes to the temporary file first, and the old backup has to be deleted before the
// target can take its place. When that delete is refused, the save throws with target and backup
// untouched, and the new text stays in the temporary file.
TEST(WindowsSafeSave, ReadOnlyBackupStopsTheCommitAndLeavesTheTarget) {
  TempDir dir;
  const std::string path = dir.Write("unit.pas", "previous");
  const std::string backup = dir.Write("unit.~pas", "older");
  win_test::MakeReadOnly(backup);
  TqvFile_IO file(nullptr);
  file.SetFilename(path);
  file.SetTempFilename("qvFile_IO.tempfile");
  file.SetMakeBackup(true);
  file.SetBackupExtention("~");
  file.OnWrite = [](platform::Component*, platform::TextWriter& f) { f.Write("new text"); };
  // ERROR_ACCESS_DENIED: the system's reason follows the document's name.
  EXPECT_THROW_MSG(
      file.FileSave(), platform::Error,
      "Unable to delete backup file. \"" + path + "\": " + platform::SystemErrorText(5));
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_EQ(ReadBytes(backup), "older");
  EXPECT_EQ(ReadBytes(dir.File("qvFile_IO.tempfile")), "new text");
}

// A tilde is put in front of the existing extension, an empty value means .bak, and other text
// replaces the extension, so old turns unit.pas into unit.old. Without an extension the tilde also
// gives .bak. The dot in dir.v1 belongs to a folder and must not be taken for the start of an
// extension.
TEST(WindowsSafeSave, BackupExtensionSchemesWithBackslashPaths) {
  struct Case {
    const char* name;       // below the temporary folder
    const char* extension;  // BackupExtention
    const char* backup;
  };
  const Case cases[] = {
      {"unit.pas", "~", "unit.~pas"},
      {"unit.pas", "", "unit.bak"},
      {"unit.pas", "old", "unit.old"},
      {"README", "~", "README.bak"},
      {"dir.v1\\README", "", "dir.v1\\README.bak"},
      {"dir.v1\\unit.pas", "~", "dir.v1\\unit.~pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.extension);
    // A new folder for each case keeps a backup from an earlier one, such as unit.~pas, out of the
    // way.
    TempDir dir;
    const std::string path = dir.Write(c.name, "previous");
    TqvFile_IO file(nullptr);
    file.SetFilename(path);
    file.SetTempFilename("qvFile_IO.tempfile");
    file.SetMakeBackup(true);
    file.SetBackupExtention(c.extension);
    file.OnWrite = [](platform::Component*, platform::TextWriter& f) { f.Write("new text"); };
    file.FileSave();
    EXPECT_EQ(ReadBytes(path), "new text");
    EXPECT_EQ(ReadBytes(dir.File(c.backup)), "previous");
  }
}

// Neither a temporary file name nor a backup is set here. The refused save must keep the old
// contents and report both the code and the full path.
TEST(WindowsFileIO, SaveOntoAReadOnlyFileIsRefusedWithTheSystemsCode) {
  TempDir dir;
  const std::string path = dir.Write("Shapes_gen.rtf", "kept");
  win_test::MakeReadOnly(path);
  TqvFile_IO file(nullptr);
  file.SetFilename(path);
  file.OnWrite = [](platform::Component*, platform::TextWriter& f) { f.Write("new"); };
  // Set by hand so that the last check means something: a failed save must not mark the component
  // as saved.
  file.SetModified(true);
  const auto e = testing_support::Caught<platform::InOutError>([&] { file.FileSave(); });
  // Stops the test here, because the lines below dereference e.
  ASSERT_TRUE(e) << "a read-only file was written";
  EXPECT_EQ(e->Code(), 5);  // ERROR_ACCESS_DENIED
  EXPECT_NE(std::string(e->what()).find(path), std::string::npos) << e->what();
  EXPECT_EQ(ReadBytes(path), "kept");
  EXPECT_TRUE(file.GetModified());
}

}  // namespace
