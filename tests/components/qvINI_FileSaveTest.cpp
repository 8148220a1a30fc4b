// Writing settings and saving the settings file: the round trip that keeps every other line,
// written values and keys carried into the file, and each outcome of the save.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocAssert.h"
#include "FaultyFileSystem.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "components/qvINI_File.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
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

// The name must be set before LoadFile. The values found by this load become the base that a later
// save compares with.
std::unique_ptr<TqvINI_File> Load(const std::string& path) {
  auto ini = std::make_unique<TqvINI_File>(nullptr);
  ini->SetFilename(path);
  ini->LoadFile();
  return ini;
}

TEST(SettingsSave, RoundTripKeepsEveryOtherLineAndCarriesWrittenValues) {
  TempDir dir;
  // Mixes CR LF, lone LF and lone CR line ends, a byte order mark, a section that appears twice
  // and text after Ctrl-Z. The Ctrl-Z byte is a literal of its own because its hex escape would
  // otherwise take in the "d" of "dropped".
  const std::string path = dir.Write("HelpParse.ini",
                                     "\xEF\xBB\xBF; settings\n"
                                     "top = 1\r\n"
                                     "\r\n"
                                     "[Input]\r\n"
                                     "  directory =   C:\\units  \t\r\n"
                                     "just a line\r\n"
                                     "html_Help=help.chm\r\n"
                                     "[options]\r"
                                     "Examples=\tyes\r\n"
                                     "\t; remark = not a key \r\n"
                                     "[Input]\r\n"
                                     "inet_help=http://x\r\n"
                                     "// end\r\n"
                                     "\x1A"
                                     "dropped=after Ctrl-Z\r\n");
  auto ini = Load(path);
  const T_qv_ini_Record* directory = ini->FindKey("input", "directory");
  ASSERT_NE(directory, nullptr);
  // A load fills both FileValue and BaseValue, without the blanks and the tab around the text.
  // KeepMark stays empty until something writes the key.
  EXPECT_EQ(directory->FileValue, "C:\\units");
  EXPECT_EQ(directory->BaseValue, "C:\\units");
  EXPECT_EQ(directory->KeepMark, "");
  ini->WriteString("options", "Examples", "No");
  // The section has two parts in the file; the new key goes into the second, after inet_help and
  // before the remark.
  ini->WriteString("input", "Extra", "e1");
  // "__StartOfFile" addresses the keys before the first header, so this line lands right after
  // "top = 1".
  ini->WriteString("__StartOfFile", "Second", "2");
  // A section that the file lacks is added at the end. The next write uses other letter case but
  // joins the same section, and the header keeps this first spelling.
  ini->WriteString("Templates", "Directory", "tpl");
  ini->WriteString("TEMPLATES", "Header", "h.rtf");
  // Equal to the loaded value, so the line is not counted as changed and goes back as it stood.
  ini->WriteString("input", "html_help", "help.chm");  // the file's own value
  ini->ReadString("options", "Mark_Abstract");         // created by reads: never written
  ini->ReadStringDefault("Other", "x", "d");
  ini->LoadFile();  // a reload keeps what was written
  EXPECT_EQ(ini->ReadString("options", "Examples"), "No");

  ini->FileSave();
  // Lines without a new value keep their indentation and the blanks around "=", but lose blanks
  // and tabs behind the value. Remarks keep even their trailing blank. Line ends all become CR LF,
  // and what followed Ctrl-Z is gone.
  const std::string expected = testing_support::CrLfLines({
      "\xEF\xBB\xBF; settings",
      "top = 1",
      "Second=2",
      "",
      "[Input]",
      "  directory =   C:\\units",
      "just a line",
      "html_Help=help.chm",
      "[options]",
      "Examples=No",
      "\t; remark = not a key ",
      "[Input]",
      "inet_help=http://x",
      "Extra=e1",
      "// end",
      "[Templates]",
      "Directory=tpl",
      "Header=h.rtf",
      "",
  });
  EXPECT_DOC_EQ(expected, ReadBytes(path));
  // The temporary file has been renamed away, and no backup was asked for.
  EXPECT_FALSE(Exists(dir.File("HelpParse.qvb")));
  EXPECT_FALSE(Exists(dir.File("HelpParse.bak")));

  const T_qv_ini_Record* examples = ini->FindKey("options", "examples");
  ASSERT_NE(examples, nullptr);
  EXPECT_EQ(examples->Value, "No");
  // After a save the value in memory, the file's value and the base agree again, and the empty
  // KeepMark lets the next load replace the value.
  EXPECT_EQ(examples->FileValue, "No");
  EXPECT_EQ(examples->BaseValue, "No");
  EXPECT_EQ(examples->KeepMark, "");
  // Unlike KeepMark this mark outlasts the save. It separates keys that were written from those
  // that a read merely created, such as mark_abstract below.
  EXPECT_EQ(examples->WrittenMark, "W");
  const T_qv_ini_Record* header = ini->FindKey("templates", "header");
  const T_qv_ini_Record* mark_abstract = ini->FindKey("options", "mark_abstract");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(mark_abstract, nullptr);
  EXPECT_EQ(header->WrittenMark, "W");
  EXPECT_EQ(mark_abstract->WrittenMark, "");

  // A second save changes nothing; after it, loads update written keys again.
  ini->FileSave();
  EXPECT_DOC_EQ(expected, ReadBytes(path));
  dir.Write("HelpParse.ini", "[options]\r\nExamples=maybe\r\n");
  ini->LoadFile();
  EXPECT_EQ(ini->ReadString("options", "Examples"), "maybe");
}

TEST(SettingsSave, AddedKeysFindTheirPlaces) {
  // This string and the next must live as long as the table, which holds their c_str() pointers
  // and no copies.
  const std::string long_line = "a =   " + std::string(600, 'x') + "\r\n";
  const std::string long_saved = "a =   " + std::string(497, 'x') + "\r\n";
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  struct Case {
    const char* name;
    const char* content;
    // Applied in this order, which also decides the order of the new keys within a section.
    std::vector<Write> writes;
    const char* expected;
  };
  // A new key follows the last key line of the last part of its section, so New1 and New2 come
  // after c=3 but before the remark "; tail". A part without keys takes it directly below the
  // header. An existing key such as a=9 changes in place, in whichever part it stands.
  const Case cases[] = {
      {"no key before the first header: the start of the file",
       "; top\r\n[s]\r\na=1\r\n",
       {{"__StartOfFile", "First", "f"}},
       "First=f\r\n; top\r\n[s]\r\na=1\r\n"},
      {"a section part without keys: right after its header",
       "[s]\r\na=1\r\n[t]\r\n; nothing\r\n[u]\r\n",
       {{"T", "k", "v"}},
       "[s]\r\na=1\r\n[t]\r\nk=v\r\n; nothing\r\n[u]\r\n"},
      {"the last part of a repeated section",
       "[s]\r\na=1\r\n[t]\r\nb=2\r\n[S]\r\nc=3\r\n; tail\r\n",
       {{"s", "New1", "x"}, {"s", "a", "9"}, {"s", "New2", "y"}},
       "[s]\r\na=9\r\n[t]\r\nb=2\r\n[S]\r\nc=3\r\nNew1=x\r\nNew2=y\r\n; tail\r\n"},
      {"keys in creation order, spelled as first written",
       "[s]\r\n",
       {{"s", "Zeta", "1"}, {"s", "ALPHA", "2"}, {"s", "zeta", "3"}},
       "[s]\r\nZeta=3\r\nALPHA=2\r\n"},
      {"new sections at the end in name order, spelled as first written",
       "a=1",
       {{"Zoo", "k", "1"}, {"apple", "k", "2"}, {"APPLE", "j", "3"}},
       "a=1\r\n[apple]\r\nk=2\r\nj=3\r\n[Zoo]\r\nk=1\r\n"},
      {"an empty file", "", {{"s", "k", "v"}}, "[s]\r\nk=v\r\n"},
      {"a lone LF file is written with CR LF", "[s]\na=1\nb=2\n", {}, "[s]\r\na=1\r\nb=2\r\n"},
      {"blanks after = stay, a tab ends them",
       "a =  1\r\nb= \t2\r\n",
       {{"__StartOfFile", "a", "3"}},
       "a =  3\r\nb= 2\r\n"},
      // The read cut 500 characters after "=", the three blanks among them.
      {"a long value goes back as the read took it", long_line.c_str(), {}, long_saved.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no file of an earlier case can be mistaken for a result.
    TempDir dir;
    const std::string path = dir.Write("s.ini", c.content);
    auto ini = Load(path);
    for (const Write& w : c.writes) ini->WriteString(w.section, w.key, w.value);
    ini->FileSave();
    EXPECT_DOC_EQ(c.expected, ReadBytes(path));
  }
}

// A key line takes the value in memory only when it differs (exactly) from the value loaded
// from the file; otherwise it takes the value that the file holds when it is saved, which may
// have changed since the load.
TEST(SettingsSave, AKeyLineTakesTheWrittenValueOnlyWhenItDiffersFromTheLoadedOne) {
  struct Case {
    const char* name;
    const char* loaded;   // the file when it is loaded
    // An empty string is not the same as nullptr: it writes an empty value, which must reach the
    // file as "k=".
    const char* written;  // nullptr: no WriteString
    const char* on_disk;  // the file when it is saved
    const char* expected;
  };
  // In the second case "1" equals the loaded value, so the write counts as no change and the "2"
  // that has meanwhile reached the disk survives. In the first case "3" differs from the loaded
  // "1" and replaces that "2".
  const Case cases[] = {
      {"written, the file changed since", "k=1\r\n", "3", "k=2\r\n", "k=3\r\n"},
      {"written as loaded, the file changed since", "k=1\r\n", "1", "k=2\r\n", "k=2\r\n"},
      {"not written, the file changed since", "k=1\r\n", nullptr, "k=2\r\n", "k=2\r\n"},
      {"written in other letter case", "k=yes\r\n", "Yes", "k=yes\r\n", "k=Yes\r\n"},
      {"written empty", "k=1\r\n", "", "k=1\r\n", "k=\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("s.ini", c.loaded);
    auto ini = Load(path);
    if (c.written != nullptr) ini->WriteString("__StartOfFile", "k", c.written);
    // Changes the file without telling the component. The save reads the file again while copying
    // it, which is how this content gets into the result.
    dir.Write("s.ini", c.on_disk);
    ini->FileSave();
    EXPECT_DOC_EQ(c.expected, ReadBytes(path));
  }
}

TEST(SettingsSave, SetValueAtReachesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("s.ini", "[b]\r\nx=1\r\n[a]\r\ny=2\r\n");
  auto ini = Load(path);
  // Positions follow the sections sorted by name, not the file: A is 0 and b is 1, so this is x in
  // [b]. The save still leaves [b] first in the file.
  ini->SetValueAt(1, 0, "changed");
  ini->FileSave();
  EXPECT_DOC_EQ("[b]\r\nx=changed\r\n[a]\r\ny=2\r\n", ReadBytes(path));
}

TEST(SettingsSave, SaveLeavesTheModifiedFlagAndCompletionAlone) {
  TempDir dir;
  auto ini = Load(dir.Write("s.ini", "a=1\r\n"));
  // A settings save neither clears this flag nor raises OnWriteComplete, so callers cannot learn
  // from either that FileSave has finished.
  ini->SetModified(true);
  bool completed = false;
  ini->OnWriteComplete = [&](platform::Component*) { completed = true; };
  ini->FileSave();
  EXPECT_TRUE(ini->GetModified());
  EXPECT_FALSE(completed);
}

struct Outcome {
  const char* name;
  bool backup_on_save;
  bool save_as;        // to other.ini in a sub folder, else to the file itself
  bool target_exists;  // for save_as
  bool read_only_target;
  bool read_only_bak;
  const char* target_after;
  const char* bak_after;  // "" = no file
};

TEST(SettingsSave, Outcomes) {
  // A backup holds what the target contained before the save, not what the settings were loaded
  // from. Saving over other.ini therefore leaves "other" in its backup, while saving own.ini
  // leaves "k=old".
  const Outcome cases[] = {
      {"same path", false, false, false, false, false, "k=new\r\n", ""},
      {"same path, read-only", false, false, false, true, false, "k=new\r\n", ""},
      {"same path with a read-only backup", true, false, false, false, true, "k=new\r\n",
       "k=old\r\n"},
      {"a new name", false, true, false, false, false, "k=new\r\n", ""},
      {"another existing file with a backup", true, true, true, false, false, "k=new\r\n",
       "other\r\n"},
      {"another existing file without", false, true, true, false, false, "k=new\r\n", ""},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    const std::string own = dir.Write("own.ini", "k=old\r\n");
    std::string target = own;
    if (c.save_as) {
      target = InDir(dir, "sub/other.ini");
      if (c.target_exists) dir.Write("sub/other.ini", "other\r\n");
      // Makes sure that the sub folder exists even when there is no target in it.
      dir.Write("sub/keep", "");
    }
    // The target names end in ".ini", so dropping four characters turns own.ini into own.bak.
    const std::string bak = target.substr(0, target.size() - 4) + ".bak";
    if (c.read_only_bak) {
      // Write takes a name inside the temporary folder, so the folder's own path is cut off the
      // front.
      dir.Write(bak.substr(dir.Path().size()), "older\r\n");
      // Must come after the write, since the file could not be filled once it is read-only.
      std::filesystem::permissions(bak, std::filesystem::perms::owner_read);
    }
    // Loading needs read access alone and still works. The save then has to replace the file in
    // spite of the attribute, and the new file does not inherit it.
    if (c.read_only_target) std::filesystem::permissions(own, std::filesystem::perms::owner_read);

    auto ini = Load(own);
    ini->SetBackupOnSave(c.backup_on_save);
    ini->WriteString("__StartOfFile", "k", "new");
    if (c.save_as) {
      ui.dialog_results.push_back(target);
      // Queued for a new name as well, where no question comes up; the message count below tells
      // the two cases apart.
      ui.answers.push_back(MsgAnswer::Yes);  // the overwrite question, when asked
      ini->FileSaveAs();
    } else {
      ini->FileSave();
    }
    EXPECT_EQ(ui.messages.size(), c.target_exists ? 1u : 0u);
    EXPECT_EQ(ReadBytes(target), c.target_after);
    EXPECT_EQ(ReadBytes(bak), c.bak_after);
    // A missing file and an empty one both read as "", so existence is checked separately.
    EXPECT_EQ(Exists(bak), *c.bak_after != '\0');
    EXPECT_FALSE(platform::Files().IsReadOnly(target));
    if (Exists(bak)) {
      EXPECT_FALSE(platform::Files().IsReadOnly(bak));
    }
    EXPECT_FALSE(Exists(target.substr(0, target.size() - 4) + ".qvb"));
    if (c.save_as) {
      EXPECT_EQ(ReadBytes(own), "k=old\r\n");
    }
    // After a save under another name the component goes on with that name.
    EXPECT_EQ(ini->FullFilename(), target);
  }
}

TEST(SettingsSave, MissingFileIsNotSaved) {
  TempDir dir;
  ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  TqvINI_File ini(nullptr);
  ini.SetFilename(dir.File("none.ini"));
  // Gives the save something to write, so the absence of a file is the one reason for doing
  // nothing.
  ini.WriteString("s", "k", "v");
  // Returns without a message or an exception: a save works by copying an existing file, and
  // neither the target nor a temporary file is created without one.
  ini.FileSave();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Exists(dir.File("none.ini")));
  EXPECT_FALSE(Exists(dir.File("none.qvb")));
}

TEST(SettingsSave, FailureMessages) {
  struct Case {
    const char* name;
    bool backup_on_save;
    bool save_as_new;
    // The steps of a save with a backup are: finish the temporary file, delete the old backup,
    // link the target as the new one, rename the temporary file over the target. Failing a single
    // step shows which message belongs to it. A failed rename has different texts for a plain
    // overwrite and for a save with a backup or under a new name.
    std::string failing;  // a step of the fault file system and the file: "delete bak"
    std::string message;  // with T for the target and B for the backup
    const char* target_after;
  };
  // The target keeps its old text whatever fails; the new text waits in the temporary file.
  const Case cases[] = {
      {"backup not replaceable", true, false, "delete bak",
       "Sorry, it was not possible to overwrite \r\n   T\r\n\r\nYou should check if\r\n   B\r\n"
       "is set to \"Read Only\"",
       "k=old\r\n"},
      {"no backup", true, false, "link target",
       "Not able to create the backup file\r\n   T\r\n\r\nIt was not possible to save the ini "
       "file.",
       "k=old\r\n"},
      {"target not replaceable", false, false, "rename temp",
       "Sorry, it was not possible to overwrite \r\n   T\r\n\r\nYou should check if it is set to "
       "\"Read Only\"",
       "k=old\r\n"},
      {"incomplete with a backup", true, false, "rename temp",
       "Not able to complete saving the ini file\r\n   T", "k=old\r\n"},
      {"not on the disk", false, false, "sync temp",
       "Not able to complete saving the ini file\r\n   T", "k=old\r\n"},
      {"incomplete under a new name", false, true, "rename temp",
       "Not able to complete saving the ini file\r\n   T", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped_ui(ui);
    testing_support::FaultyFileSystem files;
    platform::ScopedFileSystem scoped_files(files);
    const std::string own = dir.Write("own.ini", "k=old\r\n");
    const std::string target = c.save_as_new ? dir.File("new.ini") : own;
    const std::string bak = target.substr(0, target.size() - 4) + ".bak";
    const std::string temp = target.substr(0, target.size() - 4) + ".qvb";
    // An older backup has to exist, or there would be nothing for the "delete bak" step to fail
    // on.
    dir.Write("own.bak", "older\r\n");
    const std::map<std::string, std::string> paths = {
        {"bak", bak}, {"target", target}, {"temp", temp}};
    // Splits "delete bak" into the step "delete" and the word "bak", which the map turns into a
    // full path. Just this step on this file fails; the others run normally.
    const size_t blank = c.failing.find(' ');
    files.fail[c.failing.substr(0, blank)][paths.at(c.failing.substr(blank + 1))] =
        testing_support::AccessDenied();

    auto ini = Load(own);
    ini->SetBackupOnSave(c.backup_on_save);
    ini->WriteString("__StartOfFile", "k", "new");
    // Called directly, because it takes the target as an argument and so reaches a new name
    // without a dialog.
    ini->SaveIni(ini.get(), target);

    std::string message = c.message;
    // The first capital T in each text is the placeholder.
    message.replace(message.find('T'), 1, target);
    // Searched with its three leading blanks because the target's path is already in the text and
    // may contain a B of its own.
    if (const size_t b = message.find("   B"); b != std::string::npos) {
      message.replace(b + 3, 1, bak);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, message);
    EXPECT_EQ(ui.messages[0].caption, ui.ApplicationTitle());
    EXPECT_EQ(ui.messages[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(ui.messages[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(ReadBytes(target), c.target_after);
    EXPECT_EQ(ReadBytes(temp), "k=new\r\n");  // the new text survives in the temporary file
    EXPECT_EQ(ini->FullFilename(), own);
    const T_qv_ini_Record* k = ini->FindKey("__StartOfFile", "k");
    ASSERT_NE(k, nullptr);
    // The mark is cleared by a successful save alone, so a reload will not discard the value and a
    // later save can still write it.
    EXPECT_EQ(k->KeepMark, "W");  // still waits for a save
  }
}

TEST(SettingsSave, CopyErrorsGoToOnReadError) {
  for (const bool handled : {false, true}) {
    SCOPED_TRACE(handled ? "handled" : "not handled");
    TempDir dir;
    testing_support::FaultyFileSystem files;
    platform::ScopedFileSystem scoped(files);
    const std::string own = dir.Write("own.ini", "k=old\r\n");
    auto ini = Load(own);
    // Creating the temporary file fails, so the save stops before it has copied a line.
    files.fail_open_write[dir.File("own.qvb")] = testing_support::AccessDenied();
    std::string reported;
    ini->OnReadError = [&](platform::Component*, const std::string& name, platform::Error& e) {
      // The name passed to the event is the settings file's, although the file that failed is the
      // temporary one; that one appears in the message.
      reported = name + ": " + e.Message();
      return handled;
    };
    ini->WriteString("__StartOfFile", "k", "new");
    if (handled) {
      EXPECT_NO_THROW(ini->FileSave());
    } else {
      EXPECT_THROW(ini->FileSave(), platform::InOutError);
    }
    EXPECT_EQ(reported, own + ": Cannot create file \"" + dir.File("own.qvb") + "\". " +
                            platform::SystemErrorText(testing_support::AccessDenied()));
    EXPECT_EQ(ReadBytes(own), "k=old\r\n");
    // Without a rename nothing can have taken the place of the settings file.
    for (const std::string& step : files.log) EXPECT_EQ(step.find("rename"), std::string::npos);
  }
}

TEST(SettingsSave, TemporaryFileLiesBesideTheTarget) {
  TempDir dir;
  testing_support::FaultyFileSystem files;
  platform::ScopedFileSystem scoped(files);
  auto ini = Load(dir.Write("a/own.ini", "k=1\r\n"));
  // Creates folder b, which must exist before the save can put its temporary file there.
  dir.Write("b/keep", "");
  ini->SaveIni(ini.get(), InDir(dir, "b/new.ini"));
  // A rename replaces a file in one step only within a volume, so the temporary file has to be in
  // the target's folder and not in that of the loaded file.
  EXPECT_NE(std::find(files.log.begin(), files.log.end(), "write " + InDir(dir, "b/new.qvb")),
            files.log.end());
  EXPECT_EQ(ReadBytes(InDir(dir, "b/new.ini")), "k=1\r\n");
  EXPECT_EQ(ReadBytes(InDir(dir, "a/own.ini")), "k=1\r\n");

  // A target that already has the temporary file's or backup's extension is never overwritten
  // by them.
  auto odd = Load(dir.Write("c/set.qvb", "k=2\r\n"));
  // The usual temporary name, set.qvb, is the target itself here, so writing to it would destroy
  // the text still being copied. The old text must turn up in the backup and the new one in the
  // target.
  odd->SetBackupOnSave(true);
  odd->WriteString("__StartOfFile", "k", "3");
  odd->FileSave();
  EXPECT_EQ(ReadBytes(InDir(dir, "c/set.qvb")), "k=3\r\n");
  EXPECT_EQ(ReadBytes(InDir(dir, "c/set.bak")), "k=2\r\n");
}

}  // namespace
