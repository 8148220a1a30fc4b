// What the window tells the user and how it keeps a document safe: failed generations and
// saves change nothing, the title, the status bar and the warnings say what happened, the
// reader keeps their place.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "DocAssert.h"
#include "FaultyFileSystem.h"
#include "app/PlainView.h"
#include "app/RtfView.h"
#include "app/ScrivetApp.h"
#include "platform/FileSystem.h"
#include "rtf/HelpTopics.h"
#include "rtf/Reader.h"

namespace scrivet::app_testing {
namespace {

namespace fs = std::filesystem;

// The names in a folder.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  // Directory order is unspecified, so the names are sorted before a test compares them with a
  // literal list. Names that start with a dot are listed too, which is how a leftover temporary
  // file shows up.
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Fixture for tests that drive a whole window through its menu actions and then compare the
// window, the error boxes and the files on disk. Paths are built as dir.Path() + "name", which
// relies on Path() ending in a separator.
class WindowFlowTest : public AppTest {
 protected:
  // A window whose templates are copies in dir/tpl/, so a test can take one away.
  std::unique_ptr<TForm1> MakeFormWithOwnTemplates() {
    fs::create_directories(dir.Path() + "tpl");
    for (const auto& entry :
         fs::directory_iterator(std::string(SCRIVET_SOURCE_DIR) + "/templates")) {
      // The walk is not recursive and subfolders are skipped. copy_file throws when the target
      // exists, so a test can call this helper once.
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), dir.Path() + "tpl/" + entry.path().filename().string());
      }
    }
    return MakeForm({{"templates/Directory", dir.Path() + "tpl/"}});
  }
  QString Status(TForm1& form) const { return form.statusBar()->currentMessage(); }
};

TEST_F(WindowFlowTest, AGenerationWhoseTemplateIsGoneKeepsTheSavedDocument) {
  // The save comes first, so that memory and disk hold the same bytes and the modified flag is
  // off. The failed Reload is then measured against that settled state.
  auto form = MakeFormWithOwnTemplates();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->Save1->trigger();
  const std::string output = dir.Path() + "src/Gauges_gen.rtf";
  const std::string document = testing_support::ReadBytes(output);
  ASSERT_EQ(document, form->GeneratedText);
  const QString plain = form->PlainText_UIRichEdit->toPlainText();
  const QString formatted = form->Formatted_UIRichEdit->toPlainText();

  // This removes the copy in dir, not the template in the source tree, so other tests are
  // unaffected.
  fs::remove(dir.Path() + "tpl/Classes.rtf");
  form->Menu_File_Reload->trigger();
  form->WaitForViews();
  // An ASSERT, because the next line indexes messages[0].
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "File Not Found");
  // Nothing changed: the document, the views, the name, the modified flag, Reload.
  EXPECT_EQ(form->GeneratedText, document);
  EXPECT_EQ(form->PlainText_UIRichEdit->toPlainText(), plain);
  EXPECT_EQ(form->Formatted_UIRichEdit->toPlainText(), formatted);
  EXPECT_EQ(form->rtf_Output_qvFile_IO->FullFilename(), output);
  EXPECT_FALSE(form->rtf_Output_qvFile_IO->GetModified());
  EXPECT_FALSE(form->Save1->isEnabled());
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_TRUE(form->Menu_File_Reload->isEnabled());
  EXPECT_TRUE(Status(*form).startsWith("Nothing was generated from Gauges.pas"))
      << Status(*form).toStdString();

  // A save now writes the good document again, never an empty one.
  form->SaveDocument(output);
  EXPECT_DOC_EQ(testing_support::ReadBytes(output), document);
}

TEST_F(WindowFlowTest, TitleAndStatusSayWhatHappened) {
  auto form = MakeForm();
  EXPECT_EQ(form->windowTitle(), "Scrivet");
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unexpanded whether
  // or not the document is modified, so the flag is checked separately through isWindowModified().
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Gauges.pas[*] \u2014 Scrivet"));
  EXPECT_TRUE(form->isWindowModified());
  // The expected count comes from parsing the generated document, so the test keeps working when
  // the example or the templates gain topics.
  const size_t topics = rtf::ReadTopics(rtf::ReadDocument(form->GeneratedText)).size();
  EXPECT_EQ(Status(*form), QString("Generated %1 topics from Gauges.pas").arg(topics));
  EXPECT_FALSE(form->WarningNote->isVisible());
  // QFontInfo describes the font really in use after matching, where QFont would report just what
  // was asked for.
  EXPECT_TRUE(QFontInfo(form->PlainText_UIRichEdit->font()).fixedPitch());

  form->Save1->trigger();
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(Status(*form), QString::fromStdString("Saved " + dir.Path() + "src/Gauges_gen.rtf"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowFlowTest, WarningsStayUntilTheNextGeneration) {
  struct Case {
    const char* name;
    std::string source;
    const char* note;  // a part of the warning; empty: none
  };
  const std::string unit = "unit Fine;\ninterface\ntype\n  TX = class\n  end;\nimplementation\n";
  // "unit Fine;" and its newline take 11 bytes and "interface" takes 9, so the NUL lands at
  // zero-based offset 20, the number in the expected note. It is built with std::string(1, '\0')
  // because a "\0" literal would be read as an empty C string. The clean unit comes last, to show
  // that a warning left by the earlier cases goes away.
  const Case cases[] = {
      {"NUL byte", unit.substr(0, 20) + std::string(1, '\0') + unit.substr(20),
       "NUL byte at byte 20; nothing after it was read"},
      {"no unit line", "interface\ntype\n  TX = class\n  end;\nimplementation\n",
       "document is named \" _gen.rtf\""},
      {"clean", unit, ""},
  };
  auto form = MakeForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenThroughMenu(*form, dir.Write(std::string("src/") + c.name + ".pas", c.source));
    ASSERT_TRUE(Errors().empty());
    // isVisibleTo asks whether the note would show if the form did, so the answer does not depend
    // on the form being on screen.
    EXPECT_EQ(form->WarningNote->isVisibleTo(form.get()), *c.note != '\0');
    // For the clean case the note is empty and contains("") is true for any text, so there the
    // visibility check above carries the test.
    EXPECT_TRUE(form->WarningNote->toolTip().contains(c.note))
        << form->WarningNote->toolTip().toStdString();
    EXPECT_TRUE(Status(*form).contains(c.note)) << Status(*form).toStdString();
    if (*c.note != '\0') {
      EXPECT_EQ(form->WarningNote->text(), "1 warning");
      // The note stays when the status line shows something else.
      form->statusBar()->showMessage("No topic has the keyword x");
      EXPECT_TRUE(form->WarningNote->isVisibleTo(form.get()));
    }
  }
}

TEST_F(WindowFlowTest, ADeclarationLeftOpenNamesTheFileAndTheLine) {
  auto form = MakeForm();
  const std::string broken = dir.Write("src/Broken.pas",
                                       "unit Broken;\ninterface\ntype\n  TX = class\n  public\n"
                                       "    procedure Draw(\n");
  OpenThroughMenu(*form, broken);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(broken), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("line 6"), std::string::npos) << errors[0];
  EXPECT_TRUE(form->GeneratedText.empty());
  EXPECT_EQ(form->windowTitle(), "Scrivet");
}

TEST_F(WindowFlowTest, SaveReplacesTheFileWholeThroughItsLinkKeepingItsMode) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  const std::string real = dir.Write("elsewhere/real.rtf", "old");
  // This is mode 0640. A replacement created with the common default of 0644 would also let others
  // read it, so the comparison below would catch a lost mode.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = dir.Path() + "src/Gauges_gen.rtf";
  fs::create_symlink(real, link);

  form->Save1->trigger();
  EXPECT_TRUE(Errors().empty());
  // Renaming a new file onto the link's own path would turn the link into a regular file and leave
  // real.rtf with its old text.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_DOC_EQ(testing_support::ReadBytes(real), form->GeneratedText);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // No temporary file stays behind.
  EXPECT_EQ(Listing(dir.Path() + "elsewhere"), std::vector<std::string>{"real.rtf"});
}

// What a save that was killed left in the folder goes with the next save there; a user's
// file of the same shape without the program's mark stays.
TEST_F(WindowFlowTest, ASaveRemovesTheTemporaryFilesOfKilledSaves) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  dir.Write("src/.Gauges_gen.rtf.4194305.3.scrivet.tmp", "left by a killed save");
  dir.Write("src/.notes.4194305.3.tmp", "a user's");
  form->Save1->trigger();
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Listing(dir.Path() + "src"),
            (std::vector<std::string>{".notes.4194305.3.tmp", "Gauges.pas", "Gauges_gen.rtf"}));
}

// One way for a save to fail: fault arms the fake file system before the save runs, and message is
// the prefix expected in the error box.
struct FailedSaveCase {
  const char* name;
  std::function<void(testing_support::FaultyFileSystem&)> fault;
  const char* message;  // how the error box begins; the document's path follows it
};

TEST_F(WindowFlowTest, AFailedSaveKeepsTheOldFileAndSaysWhatFailed) {
  const FailedSaveCase cases[] = {
      {"the rename fails",
       [](testing_support::FaultyFileSystem& files) {
         // The hook returns an error code for the step named "rename" and 0 for the others, so the
         // save gets as far as the rename before it fails.
         files.fail_where = [](const std::string& step, const std::string&) {
           return step == "rename" ? testing_support::AccessDenied() : 0;
         };
       },
       "Unable to complete the file save.\n\n"},
      {"the disk is full",
       [](testing_support::FaultyFileSystem& files) {
         files.full_disk = [](const std::string&) { return true; };
       },
       "Cannot write file \""},
  };
  // The boxes add up over the cases although each case has its own form: one after the first, two
  // after the second. The count therefore also shows that a case raised exactly one box.
  size_t shown = 0;  // error boxes so far
  for (const FailedSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = MakeForm();
    OpenThroughMenu(*form, CopyExample("Gauges.pas"));
    const std::string output = dir.Write("src/Gauges_gen.rtf", "the old document");
    {
      // files is declared before scoped and so is destroyed after it, which keeps the fake alive
      // for as long as scoped refers to it. The block ends before the checks read the folder.
      testing_support::FaultyFileSystem files;
      c.fault(files);
      platform::ScopedFileSystem scoped(files);
      form->Save1->trigger();
    }
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), ++shown);
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The text
    // expected for the full disk is: Cannot write file " followed directly by the path.
    EXPECT_EQ(errors.back().rfind(c.message + output, 0), 0u) << errors.back();
    EXPECT_EQ(testing_support::ReadBytes(output), "the old document");
    EXPECT_EQ(Listing(dir.Path() + "src"),
              (std::vector<std::string>{"Gauges.pas", "Gauges_gen.rtf"}));
    // The document is still unsaved, so the user must be able to try again.
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_TRUE(form->isWindowModified());
    // trimmed() drops the two newlines that end the first case's message, since the status bar
    // shows it as "Not saved: Unable to complete the file save." on one line.
    EXPECT_TRUE(
        Status(*form).startsWith("Not saved: " + QString::fromStdString(c.message).trimmed()))
        << Status(*form).toStdString();
  }
}

TEST_F(WindowFlowTest, AReadOnlyTargetIsRefusedAndKept) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  const std::string output = dir.Write("src/Gauges_gen.rtf", "the old document");
  // On POSIX systems a rename needs write permission on the folder, not on the file it replaces. A
  // save by rename could thus overwrite this file, so the refusal has to come from a check of the
  // target itself.
  fs::permissions(output, fs::perms::owner_read | fs::perms::group_read);
  form->Save1->trigger();
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Cannot create file \"" + output + "\".", 0), 0u) << errors[0];
  EXPECT_EQ(testing_support::ReadBytes(output), "the old document");
  EXPECT_TRUE(form->Save1->isEnabled());
}

TEST_F(WindowFlowTest, AMissingOutputFolderIsTracedToItsSetting) {
  // The error must name the section and key as well as the folder, so that the user knows which
  // setting to correct.
  auto form = MakeForm({{"Output/directory", "not_there"}});
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->Save1->trigger();
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not_there"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("[Output] directory"), std::string::npos) << errors[0];
}

TEST_F(WindowFlowTest, ReloadAndTheTogglesKeepTheTopicAndTheHistory) {
  auto form = MakeForm();
  form->resize(500, 300);
  // Qt does not match shortcuts for a hidden widget, and the Alt+Left and Alt+Right presses below
  // depend on them.
  form->show();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  RtfView* view = form->Formatted_UIRichEdit;
  // A link down the document to a topic that defines a context string.
  QUrl target;
  for (const rtfview::BuiltLink& link : view->Built().links) {
    const rtfview::Destination to = view->Resolve(link.href);
    // Pages count from 0, so this takes the first link with a single destination on the seventh
    // page or later, well away from the start page where a lost position would end up.
    if (to.pages.size() == 1 && to.pages[0] > 5) {
      target = link.href;
      break;
    }
  }
  ASSERT_FALSE(target.isEmpty());
  ASSERT_TRUE(view->FollowLink(target));
  const int page = view->CurrentPage();
  // The topic is remembered by its context string because page numbers may shift when the document
  // is generated again. An empty string would be no use for telling topics apart, hence the
  // ASSERT.
  const std::string context = view->Built().topics.FirstContext(page);
  ASSERT_FALSE(context.empty());

  for (QAction* command : {form->Menu_File_Reload, form->Menu_Configure_Mark_Abstract}) {
    SCOPED_TRACE(command->text().toStdString());
    command->trigger();
    // The view is rebuilt asynchronously, so its page and history can be compared only once the
    // build is over.
    form->WaitForViews();
    EXPECT_EQ(view->Built().topics.FirstContext(view->CurrentPage()), context);
    EXPECT_TRUE(view->CanGoBack());
  }
  // Alt+Left goes back through the window's command, wherever the focus is.
  QTest::keyClick(form.get(), Qt::Key_Left, Qt::AltModifier);
  // A single step back reaches the start page, which shows that neither rebuild added a history
  // entry of its own.
  EXPECT_EQ(view->CurrentPage(), 0);
  QTest::keyClick(form.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(view->Built().topics.FirstContext(view->CurrentPage()), context);

  // Another unit starts at its top, with no history.
  OpenThroughMenu(*form, CopyExample("Inventory.pas"));
  EXPECT_EQ(view->CurrentPage(), 0);
  EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WindowFlowTest, TheCursorIsBusyWhileTheFormattedViewIsBuilt) {
  auto form = MakeForm();
  // The spy is connected before the unit is opened, so that it sees the signal from the start.
  QSignalSpy building(form->Formatted_UIRichEdit, &RtfView::BuildStarted);
  const std::string unit = CopyExample("Gauges.pas");
  form->OpenDroppedFile(unit);
  // The generation runs beside the window, which says how large the unit is.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // Kilobytes are thousands of bytes, rounded up: 12000 bytes give 12 and 12001 give 13.
  const size_t kb = (testing_support::ReadBytes(unit).size() + 999) / 1000;
  EXPECT_EQ(Status(*form), QString("Generating the help of Gauges.pas (%1 KB)...").arg(kb));
  // wait() runs the event loop for up to 10 seconds and returns false if the signal does not come.
  ASSERT_TRUE(building.wait(10000));
  EXPECT_TRUE(form->Formatted_UIRichEdit->Building());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  EXPECT_TRUE(Status(*form).startsWith("Building the formatted view of Gauges.pas ("))
      << Status(*form).toStdString();
  form->WaitForViews();
  // Qt keeps override cursors on a stack, so null means that each one set was also restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowFlowTest, AUnitNamedOnTheCommandLineIsOpenedAtStart) {
  auto form = MakeForm();
  // The first argument is the program's own name, so this list names no unit and nothing is
  // generated.
  OpenNamedUnit(*form, {"scrivet"});
  EXPECT_TRUE(form->GeneratedText.empty());
  const std::string unit = CopyExample("Gauges.pas");
  OpenNamedUnit(*form, {"scrivet", QString::fromStdString(unit)});
  form->WaitForViews();
  EXPECT_FALSE(form->GeneratedText.empty());
  EXPECT_EQ(form->pas_Input_qvFile_IO->FullFilename(), unit);
  // A name that is not there: the error box, and the window goes on.
  OpenNamedUnit(*form, {"scrivet", QString::fromStdString(dir.Path() + "none.pas")});
  // One box in total also shows that the two earlier calls raised none. The document generated
  // from Gauges.pas remains.
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_FALSE(form->GeneratedText.empty());
}

}  // namespace
}  // namespace scrivet::app_testing
