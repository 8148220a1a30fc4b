/*
 * Exercises the file component through its public calls: naming, loading, filters and the control
 * bound to it. The tests build components without an owner, give them a name or a control, hook
 * lambdas into the events and check what those lambdas recorded. Files live in a temporary folder,
 * while dialogs and read errors come from a scripted user interface or a faulty file system that
 * replaces the real one for a scope. A load first finds the file, then hands it to the memo, the
 * image or OnRead, and reports completion last.
 */
#include "components/qvFile_IO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultyFileSystem.h"
#include "ScriptedUserInterface.h"
#include "TempDir.h"
#include "ThrowAssert.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/UserInterface.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

using testing_support::ScriptedUserInterface;
using testing_support::TempDir;
namespace paths = platform::paths;

// An image control whose picture is a string; "bad" data cannot be decoded.
class TestImage : public ImageControl {
 public:
  using ImageControl::ImageControl;
  std::string picture;
  bool has_graphic = false;
  // Kept independent of has_graphic, so when the component reports "not modified" for an image
  // without a graphic, that answer comes from the component and not from this class.
  bool graphic_modified = false;

  void LoadPictureFromFile(const std::string& path) override {
    picture = platform::Files().ReadFile(path);
    has_graphic = true;
    // Thrown after picture and has_graphic are set, so a failed load leaves the image half filled.
    // A test that then finds no graphic knows that the component emptied it.
    if (picture == "bad") throw platform::InvalidPictureError("Bitmap image is not valid");
  }
  void SavePictureToFile(const std::string& path) override {
    auto file = platform::Files().OpenWrite(path);
    file->Write(picture);
    file->Close();
  }
  void ClearPicture() override {
    picture.clear();
    has_graphic = false;
  }
  bool HasGraphic() const override { return has_graphic; }
  bool GraphicModified() const override { return graphic_modified; }
  void SetGraphicModified(bool value) override { graphic_modified = value; }
  std::string PictureFilter() const override { return "Bitmaps (*.bmp)|*.bmp"; }
};

// A control of neither kind.
class OtherControl : public BoundControl {
 public:
  using BoundControl::BoundControl;
};

TEST(FileIO_Names, SetFilenameAndSetDirectory) {
  // The platform's delimiter as a one-character string, so the expected paths hold wherever the
  // tests run.
  const std::string d(1, paths::kDelimiter);
  TqvFile_IO file(nullptr);
  file.SetDirectory("base");
  file.SetFilename("name.txt");  // a bare name keeps the folder
  EXPECT_EQ(file.Directory(), "base");
  EXPECT_EQ(file.FullFilename(), "base" + d + "name.txt");
  file.SetDirectory("base" + d);  // stored unchanged, still one delimiter
  EXPECT_EQ(file.Directory(), "base" + d);
  EXPECT_EQ(file.FullFilename(), "base" + d + "name.txt");
  // The split is at the last delimiter, which belongs to neither part: other/sub/x.pas gives the
  // folder other/sub and the name x.pas.
  file.SetFilename("other" + d + "sub" + d + "x.pas");  // a path replaces both parts
  EXPECT_EQ(file.Filename(), "x.pas");
  EXPECT_EQ(file.Directory(), "other" + d + "sub");
  // An empty name clears the name alone; the folder from the path before stays.
  file.SetFilename("");
  EXPECT_EQ(file.Filename(), "");
  EXPECT_EQ(file.Directory(), "other" + d + "sub");
  // With an empty folder the full name still gets its delimiter, so "y" becomes a path in the root
  // and not a relative one.
  file.SetDirectory("");
  file.SetFilename("y");
  EXPECT_EQ(file.FullFilename(), d + "y");
}

TEST(FileIO_Names, FileInTheRootFolderKeepsTheRoot) {
  TqvFile_IO file(nullptr);
  const std::string root(1, paths::kDelimiter);
  // Cutting at the only delimiter would leave an empty folder here. The delimiter itself is kept
  // as the folder, and joining folder and name does not add a second one.
  file.SetFilename(root + "top.ini");
  EXPECT_EQ(file.Directory(), root);
  EXPECT_EQ(file.FullFilename(), root + "top.ini");
}

TEST(FileIO_Load, LoadedStepReadsOnceFromTheProgramFolder) {
  TqvFile_IO file(nullptr);
  file.SetFilename("does-not-matter.txt");
  int reads = 0;
  // Counts load attempts: the file does not exist, so a load ends in this handler. Without a
  // handler the missing file would raise an error instead.
  file.OnNotFound = [&](platform::Component*, const std::string&) { ++reads; };
  file.SetOpenOnLoad(true);
  // The first call fills in the program folder for a name without one, loads, and resets
  // OpenOnLoad. That reset is why the second call below does not load again.
  file.FinishLoading();
  EXPECT_EQ(file.Directory(), paths::ProgramFolder());
  EXPECT_EQ(file.TempFilename(), "qvFile_IO.tempfile");
  EXPECT_FALSE(file.OpenOnLoad());
  EXPECT_EQ(reads, 1);
  file.FinishLoading();
  EXPECT_EQ(reads, 1);
}

TEST(FileIO_Load, OnReadGetsTheOpenFileThenReadComplete) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  file.SetFilename(dir.Write("in.txt", "one\r\ntwo"));
  // Set beforehand, so that the cleared flag at the end proves that a complete load resets it.
  file.SetModified(true);
  std::vector<std::string> log;
  file.OnRead = [&](platform::Component* sender, platform::TextReader& f) {
    EXPECT_EQ(sender, &file);
    std::string line;
    while (f.ReadLine(line)) log.push_back(line);
  };
  // Writes to the same log as OnRead, which makes the order of the two events part of the
  // comparison.
  file.OnReadComplete = [&](platform::Component*) { log.push_back("complete"); };
  file.LoadFile();
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "complete"}));
  EXPECT_FALSE(file.GetModified());
}

TEST(FileIO_Load, OpenFileNamesTheFileThenReadsIt) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  std::string read;
  file.OnRead = [&](platform::Component*, platform::TextReader& f) { f.ReadLine(read); };
  file.OpenFile(dir.Write("named.txt", "content"));
  EXPECT_EQ(read, "content");
  EXPECT_EQ(file.Filename(), "named.txt");
  // Without OnRead the file is not even opened.
  file.OnRead = nullptr;
  // Stays false if the load ends before reading, because a finished read would raise
  // OnReadComplete.
  bool completed = false;
  file.OnReadComplete = [&](platform::Component*) { completed = true; };
  file.LoadFile();
  EXPECT_FALSE(completed);
}

TEST(FileIO_Load, MissingFileRaisesFileNotFoundWithThePath) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  file.SetFilename(dir.File("missing.txt"));
  bool read = false;
  file.OnRead = [&](platform::Component*, platform::TextReader&) { read = true; };
  // The miss is noticed before any reading starts, so OnRead is not raised, and the error text
  // carries the full path.
  EXPECT_THROW_MSG(file.LoadFile(), platform::FileOpenError,
                   "File not found\n\n        " + dir.File("missing.txt"));
  EXPECT_FALSE(read);
}

TEST(FileIO_Load, ReadErrorsGoToOnReadError) {
  TempDir dir;
  testing_support::FaultyFileSystem files;
  platform::ScopedFileSystem scoped(files);
  const std::string path = dir.Write("in.txt", "a\r\nb\r\n");
  // The bytes that arrive before the read fails. The handler therefore gets line "a" but not "b",
  // although the file on disk holds both.
  files.broken_read[path] = "a\r\n";

  for (const bool handled : {false, true}) {
    SCOPED_TRACE(handled ? "handled" : "not handled");
    TqvFile_IO file(nullptr);
    file.SetFilename(path);
    file.SetModified(true);
    std::vector<std::string> lines;
    std::string reported;
    bool completed = false;
    file.OnRead = [&](platform::Component*, platform::TextReader& f) {
      std::string line;
      while (f.ReadLine(line)) lines.push_back(line);
    };
    file.OnReadComplete = [&](platform::Component*) { completed = true; };
    // The return value decides what happens to the error: true ends the load quietly, false lets
    // the error go on to the caller.
    file.OnReadError = [&](platform::Component*, const std::string& name, platform::Error& e) {
      reported = name + ": " + e.Message();
      return handled;
    };
    if (handled) {
      EXPECT_NO_THROW(file.LoadFile());
    } else {
      EXPECT_THROW(file.LoadFile(), platform::InOutError);
    }
    EXPECT_EQ(lines, std::vector<std::string>{"a"});
    EXPECT_EQ(reported, path + ": Cannot read file. Input/output error.");
    EXPECT_FALSE(completed);
    // An aborted read leaves the modified flag as it was, even when the handler took the error.
    EXPECT_TRUE(file.GetModified());
  }
}

TEST(FileIO_Load, MissingFileHandlers) {
  TempDir dir;
  const std::string present = dir.Write("present.txt", "x");
  struct Case {
    const char* name;
    bool auto_open;
    // No value means that the user cancels the dialog.
    std::optional<std::string> chosen;
    bool on_not_found;
    bool read_error_handles;
    const char* expected;  // the events, in order
  };
  // A missing file goes through fixed steps: the dialog if AutoOpenDialog is on, then OnNotFound,
  // then an error offered to OnReadError. The third case would accept the error too, yet it logs
  // just "not found", because a set OnNotFound ends the matter.
  const Case cases[] = {
      {"dialog offers another file", true, present, false, false, "read x|complete"},
      {"dialog cancelled, OnNotFound", true, std::nullopt, true, false, "not found"},
      {"OnNotFound without dialog", false, std::nullopt, true, true, "not found"},
      {"OnReadError absorbs the miss", false, std::nullopt, false, true, "error File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    // Queued even for cases without a dialog; the dialog count below shows that it then stays
    // unused.
    ui.dialog_results.push_back(c.chosen);
    TqvFile_IO file(nullptr);
    file.SetFilter("pas");
    file.SetFilename(dir.File("gone.txt"));
    file.SetAutoOpenDialog(c.auto_open);
    std::string log;
    const auto note = [&](const std::string& what) { log += (log.empty() ? "" : "|") + what; };
    file.OnRead = [&](platform::Component*, platform::TextReader& f) {
      std::string line;
      while (f.ReadLine(line)) note("read " + line);
    };
    file.OnReadComplete = [&](platform::Component*) { note("complete"); };
    if (c.on_not_found) {
      file.OnNotFound = [&](platform::Component*, const std::string& name) {
        EXPECT_EQ(name, dir.File("gone.txt"));
        note("not found");
      };
    }
    file.OnReadError = [&](platform::Component*, const std::string&, platform::Error& e) {
      // The first 14 characters are "File not found". Cutting there leaves out the path, which
      // differs from run to run.
      note("error " + e.Message().substr(0, 14));
      return c.read_error_handles;
    };
    file.LoadFile();
    EXPECT_EQ(ui.open_dialogs.size(), c.auto_open ? 1u : 0u);
    if (c.auto_open) {
      // The dialog starts in the missing file's folder with its name filled in, and gets the
      // expanded filter, not the stored keyword "pas".
      const platform::FileDialogOptions& o = ui.open_dialogs[0];
      EXPECT_EQ(o.file_name, "gone.txt");
      EXPECT_EQ(o.initial_folder, paths::SplitPath(dir.File("gone.txt")).folder);
      EXPECT_EQ(o.filter, kPasFilter);
      EXPECT_TRUE(o.hide_read_only && o.path_must_exist && o.enable_sizing && o.file_must_exist);
    }
    EXPECT_EQ(log, c.expected);
    // The component takes over the chosen name. After a cancelled dialog, or without one, it keeps
    // the name of the missing file.
    EXPECT_EQ(file.FullFilename(), c.chosen && c.auto_open ? present : dir.File("gone.txt"));
  }
}

TEST(FileIO_Filter, BuiltInFilters) {
  struct Case {
    const char* stored;
    int control;  // 0 none, 1 memo, 2 image, 3 other
    std::string expected;
  };
  // A stored text wins over the control, and just the exact keywords "pas" and "c" are expanded.
  // With nothing stored the control decides: a memo has its own filter, an image supplies its
  // PictureFilter, and anything else gets all files.
  const Case cases[] = {
      {"pas", 0, kPasFilter},
      {"c", 0, kCFilter},
      {"PAS", 0, "PAS"},  // keywords are exact
      {"C", 1, "C"},
      {"", 0, kAllFilesFilter},
      {"", 1, kMemoFilter},
      {"", 2, "Bitmaps (*.bmp)|*.bmp"},
      {"", 3, kAllFilesFilter},
      {"Units|*.pas", 2, "Units|*.pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + std::to_string(c.control));
    // Declared before the controls, so they are destroyed first and the component is still alive
    // when the bound one tells it to let go.
    TqvFile_IO file(nullptr);
    Memo memo(nullptr);
    TestImage image(nullptr);
    OtherControl other(nullptr);
    // The order must match the numbers in Case::control, which index this array.
    BoundControl* controls[] = {nullptr, &memo, &image, &other};
    if (c.control != 0) file.SetControl(controls[c.control]);
    file.SetFilter(c.stored);
    EXPECT_EQ(file.GetFilter(), c.expected);
    // Filter returns the stored text as it is; GetFilter is the one that expands it.
    EXPECT_EQ(file.Filter(), c.stored);
  }
  // The cases above use the constant on both sides, so a changed filter text would pass them.
  // Spelling it out here pins the text itself.
  EXPECT_EQ(std::string(kPasFilter),
            "Text Files|*.ini;*.txt;*.log;*.dat;*.cfg;*.pas;*.dfm;*.dpr|Text Files (*.txt)|*.txt|"
            "Ini Files (*.ini)|*.ini|Delphi Source (*.pas)|*.pas|Delphi text (pas dfm dpr)|"
            "*.pas;*.dfm;*.dpr|Log Files (*.log)|*.log|Data Files (*.dat)|*.dat|Config Files "
            "(*.cfg)|*.cfg|All Files (*.*)|*.*");
}

TEST(FileIO_Control, BindingKeepsOrEmptiesTheFilter) {
  TqvFile_IO file(nullptr);
  // Allocated on the heap because the test deletes it while it is still bound.
  auto* first = new Memo(nullptr);
  Memo second(nullptr);
  TestImage image(nullptr);
  file.SetFilter("Mine|*.x");
  file.SetControl(first);
  EXPECT_EQ(file.Filter(), "Mine|*.x");
  file.SetControl(&second);  // same class
  EXPECT_EQ(file.Filter(), "Mine|*.x");
  file.SetControl(&image);  // another class
  EXPECT_EQ(file.Filter(), "");
  file.SetFilter("Mine|*.x");
  file.SetControl(first);
  delete first;  // the component is told and lets go of it
  EXPECT_EQ(file.Control(), nullptr);
  EXPECT_EQ(file.Filter(), "");
}

TEST(FileIO_Control, MemoIsReadWrittenAndCarriesTheModifiedFlag) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  Memo memo(nullptr);
  file.SetControl(&memo);
  file.SetFilename(dir.Write("memo.txt", "one\ntwo"));
  bool read_called = false;
  // Set to show that a bound memo takes the file itself and leaves OnRead out.
  file.OnRead = [&](platform::Component*, platform::TextReader&) { read_called = true; };
  memo.SetModified(true);
  file.LoadFile();
  EXPECT_FALSE(read_called);
  ASSERT_EQ(memo.Lines().Count(), 2u);
  EXPECT_EQ(memo.Lines()[1], "two");
  EXPECT_FALSE(memo.Modified());
  memo.SetModified(true);  // the user edits the memo
  // With a memo bound, the component has no separate answer: it reports the memo's flag.
  EXPECT_TRUE(file.GetModified());
  memo.Lines().Add("three");
  // Saving ends each line with CR LF, the last one too, although the loaded text used a lone LF
  // and had no final line break.
  file.SaveFile(dir.File("copy.txt"));
  EXPECT_EQ(testing_support::ReadBytes(dir.File("copy.txt")), "one\r\ntwo\r\nthree\r\n");
  EXPECT_FALSE(memo.Modified());
  // Empties the memo and the name together. The save just before cleared the modified flag, which
  // is what keeps the question away.
  file.FileNew();  // not modified: no question
  EXPECT_TRUE(memo.Lines().Empty());
  EXPECT_EQ(file.Filename(), "");
}

TEST(FileIO_Control, ImageIsReadAndEmptiedWhenItCannotBeLoaded) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  TestImage image(nullptr);
  file.SetControl(&image);
  int read_errors = 0;
  file.OnReadError = [&](platform::Component*, const std::string&, platform::Error&) {
    ++read_errors;
    // Would swallow the error if the event were raised, so the exception expected below also shows
    // that picture errors go past it.
    return true;
  };
  file.SetFilename(dir.Write("ok.bmp", "pixels"));
  file.LoadFile();
  EXPECT_EQ(image.picture, "pixels");
  image.graphic_modified = true;
  EXPECT_TRUE(file.GetModified());
  // The flag is passed through to the picture in both directions: read from it above, cleared in
  // it here.
  file.SetModified(false);
  EXPECT_FALSE(image.graphic_modified);

  file.SetFilename(dir.Write("bad.bmp", "bad"));
  EXPECT_THROW(file.LoadFile(), platform::InvalidPictureError);  // never offered to the event
  EXPECT_EQ(read_errors, 0);
  EXPECT_FALSE(image.HasGraphic());
  file.SetModified(true);  // no graphic: the flag is the picture's, which has none
  EXPECT_FALSE(file.GetModified());
}

TEST(FileIO_Control, OtherControlsReadNothing) {
  TempDir dir;
  TqvFile_IO file(nullptr);
  OtherControl other(nullptr);
  // A control that is neither memo nor image has nothing to load into, and its presence also keeps
  // the load from falling back to OnRead.
  file.SetControl(&other);
  file.SetFilename(dir.Write("in.txt", "x"));
  bool called = false;
  file.OnRead = [&](platform::Component*, platform::TextReader&) { called = true; };
  file.OnReadComplete = [&](platform::Component*) { called = true; };
  file.LoadFile();
  EXPECT_FALSE(called);
}

}  // namespace
