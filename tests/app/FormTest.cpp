// The main window driven through its menu items, with scripted dialogs and message boxes.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "AppFixture.h"
#include "DocAssert.h"
#include "app/AboutBox.h"
#include "app/PlainView.h"
#include "app/QtUserInterface.h"
#include "app/RtfView.h"
#include "app/ScrivetApp.h"
#include "app/TextDecoding.h"
#include "platform/Errors.h"
#include "platform/Text.h"

namespace scrivet::app_testing {
namespace {

// Separators come out as "-", so a comparison with a fixed list checks the grouping of a menu as
// well as its order. The texts keep their ampersands, because QAction hands back the mnemonic mark
// as part of the text.
std::vector<QString> Texts(const QList<QAction*>& items) {
  std::vector<QString> texts;
  for (QAction* item : items) texts.push_back(item->isSeparator() ? "-" : item->text());
  return texts;
}

// The expected table fills this with bare braces in the order enabled, checked, visible. With
// three bools the compiler can't notice a changed order of fields, so the table has to change with
// it. The defaulted comparison is what lets two whole maps be compared.
struct ItemState {
  bool enabled;
  bool checked;
  bool visible;
  bool operator==(const ItemState&) const = default;
};

// The keys are object names, so a changed caption doesn't disturb the table, but two items with
// the same object name would fall on one key and the later would win. Separators are left out. The
// flags are those of the actions, so the window needn't be shown for them.
std::map<std::string, ItemState> States(TForm1& form) {
  std::map<std::string, ItemState> states;
  for (QMenu* menu : {form.File1, form.Configure1, form.Help1}) {
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      states[item->objectName().toStdString()] = {item->isEnabled(), item->isChecked(),
                                                  item->isVisible()};
    }
  }
  return states;
}

TEST_F(AppTest, StartsWithTheWindowOfTheSettings) {
  auto form = MakeForm({{"Input/directory", dir.Path() + "src"}});
  EXPECT_EQ(form->windowTitle(), "Scrivet");
  // The counts here and for the menu bar are asserted, not just expected, so that a missing page
  // or menu ends the test before the checks that build on it.
  ASSERT_EQ(form->PageControl1->count(), 2);
  EXPECT_EQ(form->PageControl1->tabText(0), "Formatted");
  EXPECT_EQ(form->PageControl1->tabText(1), "Straight Text");
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
  EXPECT_TRUE(form->PlainText_UIRichEdit->toPlainText().isEmpty());
  EXPECT_TRUE(form->Formatted_UIRichEdit->toPlainText().isEmpty());

  // The menu bar lists its menus as actions too, which is why the same helper can read the top
  // level and the contents of a menu.
  const QList<QAction*> menus = form->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(Texts(menus), (std::vector<QString>{"&File", "&Configure", "&Help"}));
  EXPECT_EQ(Texts(form->File1->actions()),
            (std::vector<QString>{"&Open...", "&Save", "Save&As...", "Reload", "-", "E&xit"}));
  EXPECT_EQ(Texts(form->Configure1->actions()),
            (std::vector<QString>{"Generate &Examples", "Generate See &Also",
                                  "&Mark Abstract Methods", "Use Source &Comments"}));
  EXPECT_EQ(Texts(form->Help1->actions()),
            (std::vector<QString>{"html help (&local)", "html Help (&Internet)", "-", "&About"}));

  EXPECT_EQ(form->Open1->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(form->Save1->shortcut(), QKeySequence(QKeySequence::Save));
  // For these two just the presence of a shortcut is checked, not which keys it has, while Open
  // and Save are compared with Qt's standard keys for the platform.
  EXPECT_FALSE(form->SaveAs1->shortcut().isEmpty());
  EXPECT_FALSE(form->Exit1->shortcut().isEmpty());
  EXPECT_EQ(form->Menu_File_Reload->shortcut(), QKeySequence(Qt::Key_F5));

  EXPECT_TRUE(form->GeneratedText.empty());
  EXPECT_EQ(form->rtf_Output_qvFile_IO->Filename(), "xxy.rtf");
  // No [Output] directory: the output goes where the units come from.
  EXPECT_EQ(form->pas_Input_qvFile_IO->Directory(), dir.Path() + "src");
  EXPECT_EQ(form->rtf_Output_qvFile_IO->Directory(), dir.Path() + "src");
  // The settings the generations are made with.
  EXPECT_EQ(form->qvINI_File1->ReadString("templates", "Directory"),
            std::string(SCRIVET_SOURCE_DIR) + "/templates/");
  // The box exists as soon as the window does but stays hidden. The assertion guards the
  // dereference that follows.
  ASSERT_NE(form->AboutBox, nullptr);
  EXPECT_FALSE(form->AboutBox->isVisible());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AppTest, WithoutSettingsTheStartStopsWithAnErrorBox) {
  // MakeForm isn't used here, since it would write the settings file. Direct construction lets the
  // exception out, while CreateMainWindow turns the same failure into a null pointer and a
  // message. The single error counted below shows that the constructor itself put up no box.
  EXPECT_THROW(TForm1 form(dir.Path()), platform::FileOpenError);
  EXPECT_EQ(CreateMainWindow(dir.Path()), nullptr);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "File not found\n\n        " + dir.Path() + "HelpParse.ini");
  EXPECT_EQ(ui.messages[0].caption, "Scrivet");
}

TEST_F(AppTest, EnabledStatesOfEveryMenuItem) {
  auto form = MakeForm();
  const std::string unit = CopyExample("Gauges.pas");
  // One table is carried through the test and changed before each comparison. Since whole maps are
  // compared, an item that changes without being expected to fails the test just as one that
  // doesn't change when it should.
  std::map<std::string, ItemState> expected = {
      {"Open1", {true, false, true}},
      {"Save1", {false, false, true}},
      {"SaveAs1", {true, false, true}},
      {"Menu_File_Reload", {false, false, true}},
      {"Exit1", {true, false, true}},
      {"Menu_Configure_GenerateExamples", {true, true, true}},
      // Qt counts a hidden item as disabled.
      {"Menu_Configure_GenerateSeeAlso1", {false, true, false}},
      {"Menu_Configure_Mark_Abstract", {true, true, true}},
      {"Menu_Configure_UseSourceComments", {true, true, true}},
      {"Menu_Help_htmlhelpLocal", {true, false, true}},
      {"Menu_Help_HtmlHelpInternet", {true, false, true}},
      {"Menu_Help_About", {true, false, true}},
  };
  EXPECT_EQ(States(*form), expected);

  // Opening makes an output that is not yet on disk and a unit that can be read again, so Save and
  // Reload become enabled together. The other ten items must stay as they were.
  OpenThroughMenu(*form, unit);
  expected["Save1"].enabled = true;
  expected["Menu_File_Reload"].enabled = true;
  EXPECT_EQ(States(*form), expected);

  // A disabled action ignores trigger(), so this works because the comparison above has found Save
  // enabled. Saving clears the modified state and disables Save, while Reload stays enabled.
  form->Save1->trigger();
  expected["Save1"].enabled = false;
  EXPECT_EQ(States(*form), expected);

  // Opening a menu brings the states up to date, also after a change no command made.
  form->rtf_Output_qvFile_IO->SetModified(true);
  // The signal is emitted by hand, so no menu has to pop up in the test. Without it Save would
  // still show the state left by the last command, as SetModified alone is not relied on to update
  // the menu.
  emit form->File1->aboutToShow();
  expected["Save1"].enabled = true;
  EXPECT_EQ(States(*form), expected);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AppTest, OpenThroughTheDialogFillsBothViews) {
  auto form = MakeForm({{"Input/directory", dir.Path() + "src"}});
  const std::string unit = CopyExample("Gauges.pas");
  OpenThroughMenu(*form, unit);

  ASSERT_EQ(ui.open_dialogs.size(), 1u);
  // The filter is a list of label and pattern pairs parted by "|", with ";" between patterns.
  // QtNameFilters turns each pair into one Qt filter: "pas Files|*.pas;*.pp" becomes "pas Files
  // (*.pas *.pp)".
  EXPECT_EQ(ui.open_dialogs[0].filter, "pas Files|*.pas;*.pp|All Files|*");
  EXPECT_EQ(QtNameFilters(ui.open_dialogs[0].filter),
            (QStringList{"pas Files (*.pas *.pp)", "All Files (*)"}));
  EXPECT_EQ(ui.open_dialogs[0].title, "Open");
  EXPECT_EQ(ui.open_dialogs[0].initial_folder, dir.Path() + "src");
  EXPECT_TRUE(Errors().empty());

  ASSERT_TRUE(form->GeneratedText.starts_with("{\\rtf1"));
  // The plain view holds the decoded source of the document, control words included. Qt's text
  // widgets return "\n" between lines whatever was put in, so the line ends of the generated text
  // are brought to the same form before comparing.
  EXPECT_EQ(form->PlainText_UIRichEdit->toPlainText(),
            rtfview::DecodeDocumentText(form->GeneratedText).replace("\r\n", "\n"));
  const QString formatted = form->Formatted_UIRichEdit->toPlainText();
  // The formatted view has to contain a class name from the unit but neither footnote commands nor
  // the RTF header, which tells it from the plain view of the same document.
  EXPECT_TRUE(formatted.contains("TCustomGauge"));
  EXPECT_FALSE(formatted.contains("\\footnote"));
  EXPECT_FALSE(formatted.contains("{\\rtf"));
  EXPECT_FALSE(form->Formatted_UIRichEdit->Built().links.empty());

  EXPECT_EQ(form->pas_Input_qvFile_IO->FullFilename(), unit);
  // The output takes the name of the unit plus "_gen.rtf" and lies beside the unit. It is marked
  // as modified although no such file exists yet: generating works in memory, and the disk is
  // touched by saving.
  EXPECT_EQ(form->rtf_Output_qvFile_IO->FullFilename(), dir.Path() + "src/Gauges_gen.rtf");
  EXPECT_TRUE(form->rtf_Output_qvFile_IO->GetModified());
  EXPECT_TRUE(form->Menu_File_Reload->isEnabled());
  EXPECT_FALSE(testing_support::Exists(dir.Path() + "src/Gauges_gen.rtf"));
}

TEST_F(AppTest, ViewsAreReadOnlyAndSaveWritesTheGeneratedText) {
  auto form = MakeForm();
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->show();
  const QString plain = form->PlainText_UIRichEdit->toPlainText();
  const QString formatted = form->Formatted_UIRichEdit->toPlainText();
  // The two views are of different classes, so both are cast to QWidget to give the braced list a
  // single type.
  for (QWidget* view : {static_cast<QWidget*>(form->Formatted_UIRichEdit),
                        static_cast<QWidget*>(form->PlainText_UIRichEdit)}) {
    // The parent of a view is its tab page, which has to be in front before the view can take the
    // keys. Letters, Return and Delete then try inserting, splitting a line and removing.
    form->PageControl1->setCurrentWidget(view->parentWidget());
    view->setFocus();
    QTest::keyClicks(view, "typed by the user");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Delete);
  }
  EXPECT_EQ(form->PlainText_UIRichEdit->toPlainText(), plain);
  EXPECT_EQ(form->Formatted_UIRichEdit->toPlainText(), formatted);
  EXPECT_TRUE(form->Formatted_UIRichEdit->isReadOnly());

  // Were Save disabled here, the trigger would do nothing and the file comparison would fail with
  // a misleading message, so the test stops at this point instead.
  ASSERT_TRUE(form->Save1->isEnabled());
  form->Save1->trigger();
  EXPECT_DOC_EQ(form->GeneratedText, testing_support::ReadBytes(dir.Path() + "src/Gauges_gen.rtf"));
  EXPECT_FALSE(form->Save1->isEnabled());
  EXPECT_TRUE(ui.messages.empty());
  // Plain Save uses the name the generation has set, so it asks for no file name. The dialog
  // belongs to Save As.
  EXPECT_TRUE(ui.save_dialogs.empty());
}

TEST_F(AppTest, SavingIntoAMissingFolderShowsTheErrorAndKeepsSave) {
  // A relative output folder is taken from the folder of the unit, so the target is
  // src/not_there/Gauges_gen.rtf. That folder doesn't exist and saving must not create it.
  auto form = MakeForm({{"Output/directory", "not_there"}});
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->Save1->trigger();
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Gauges_gen.rtf"), std::string::npos) << errors[0];
  EXPECT_FALSE(testing_support::Exists(dir.Path() + "src/not_there"));
  // The output still counts as modified after the failure, so the user can try again once the
  // folder is there.
  EXPECT_TRUE(form->Save1->isEnabled());
}

TEST_F(AppTest, SaveAsConfirmsAnOverwrite) {
  // An answer is present just where the target exists, since no box is expected for a new file.
  // "written" tells both what the file must hold afterwards and, inverted, whether Save stays
  // enabled.
  struct Case {
    bool exists;
    std::optional<platform::MsgAnswer> answer;
    bool written;
  };
  const Case cases[] = {{false, std::nullopt, true},
                        {true, platform::MsgAnswer::Yes, true},
                        {true, platform::MsgAnswer::No, false},
                        {true, platform::MsgAnswer::Cancel, false}};
  for (const Case& c : cases) {
    // value_or(Ok) serves the label alone: it gives the case without an answer a number to print,
    // and no Ok is queued for the message box.
    SCOPED_TRACE(std::string(c.exists ? "exists" : "new") + " " +
                 std::to_string(static_cast<int>(c.answer.value_or(platform::MsgAnswer::Ok))));
    // Each case makes a window of its own, but the scripted interface and the folder belong to the
    // fixture and last through the loop. Without clearing, the counts of dialogs and messages
    // would add up from case to case.
    ui.messages.clear();
    ui.save_dialogs.clear();
    auto form = MakeForm();
    OpenThroughMenu(*form, CopyExample("Gauges.pas"));
    const std::string target = dir.File("elsewhere.rtf");
    // An earlier case may have left the target behind. Removing a file that isn't there is no
    // error for std::filesystem, so the first case passes here as well.
    std::filesystem::remove(target);
    if (c.exists) dir.Write("elsewhere.rtf", "old");
    // The answer and the chosen path are queued before the trigger, because the command runs
    // through its dialogs and has finished when trigger() returns.
    if (c.answer) ui.answers.push_back(*c.answer);
    ui.dialog_results.push_back(target);
    form->SaveAs1->trigger();

    ASSERT_EQ(ui.save_dialogs.size(), 1u);
    EXPECT_EQ(ui.save_dialogs[0].title, "Save As");
    EXPECT_EQ(ui.save_dialogs[0].file_name, "Gauges_gen.rtf");
    EXPECT_EQ(ui.save_dialogs[0].initial_folder, dir.Path() + "src");
    if (c.exists) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].caption, "Confirm");
      EXPECT_EQ(ui.messages[0].text, "OK to overwrite " + target);
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
    // A refused overwrite, by No or by Cancel, must leave the bytes "old" in place. The first two
    // cases must end with the generated text, whether or not there was a file before.
    EXPECT_EQ(testing_support::ReadBytes(target),
              c.written ? form->GeneratedText : std::string(c.exists ? "old" : ""));
    EXPECT_EQ(form->Save1->isEnabled(), !c.written);
    // The next generation names the output by the rule again.
    form->Menu_File_Reload->trigger();
    // The views fill after the command has returned. The check that follows shows that the name
    // chosen in Save As holds for that one save: the reload goes back to Gauges_gen.rtf in src.
    form->WaitForViews();
    EXPECT_EQ(form->rtf_Output_qvFile_IO->FullFilename(), dir.Path() + "src/Gauges_gen.rtf");
  }
}

TEST_F(AppTest, ReloadBeforeAndAfterOpen) {
  auto form = MakeForm();
  form->Menu_File_Reload->trigger();  // disabled: nothing
  // The trigger above doesn't reach the handler while the item is disabled. Calling the handler
  // directly shows that it copes by itself with no unit being open.
  form->Menu_File_ReloadClick(form->Menu_File_Reload);
  EXPECT_TRUE(form->GeneratedText.empty());
  EXPECT_TRUE(ui.messages.empty());

  const std::string unit = CopyExample("Gauges.pas");
  OpenThroughMenu(*form, unit);
  const std::string first = form->GeneratedText;
  // If the name were already in the first document, finding it after the reload would prove
  // nothing.
  ASSERT_EQ(first.find("TAddedLater"), std::string::npos);

  std::string source = testing_support::ReadBytes(unit);
  // The 5 is the length of "type\n", so the new class goes in right after the first such line. A
  // replaced length of 0 makes this an insertion, and the rest of the unit is kept.
  source.replace(source.find("type\n") + 5, 0, "  TAddedLater = class(TObject)\n  end;\n\n");
  dir.Write("src/Gauges.pas", source);
  // Reload finds the unit by its full path, wherever the current folder is.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  form->Menu_File_Reload->trigger();
  // The current folder belongs to the whole process, so it is put back right after the command,
  // before a failing check could end the test and leave the later ones in another folder.
  std::filesystem::current_path(previous);
  form->WaitForViews();

  EXPECT_TRUE(Errors().empty());
  EXPECT_NE(form->GeneratedText.find("TAddedLater"), std::string::npos);
  EXPECT_TRUE(form->PlainText_UIRichEdit->toPlainText().contains("TAddedLater"));
}

TEST_F(AppTest, TogglesRegenerateWithTheSettingInMemory) {
  auto form = MakeForm({{"options/Examples", "No"}});
  const std::string ini_before = testing_support::ReadBytes(dir.File("HelpParse.ini"));
  QAction* examples = form->Menu_Configure_GenerateExamples;
  QAction* abstract = form->Menu_Configure_Mark_Abstract;
  EXPECT_TRUE(examples->isChecked());  // whatever the settings say

  // Before a unit is open only the check mark and the setting change.
  examples->trigger();
  EXPECT_FALSE(examples->isChecked());
  // "No" was in the settings from the start, so this line alone doesn't show that the toggle
  // writes anything. The change to "Yes" after the second trigger does.
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Examples"), "No");
  EXPECT_TRUE(form->GeneratedText.empty());
  examples->trigger();
  EXPECT_TRUE(examples->isChecked());
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Examples"), "Yes");

  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  // This text is the reference for the rest of the test. Each option that is switched off and on
  // again must bring back exactly the same bytes, so a generation may not depend on the ones
  // before it.
  const std::string with_examples = form->GeneratedText;
  // The generator's own example links are written "!alink('...'"; the templates' links to the
  // list topics use double quotes.
  ASSERT_NE(platform::LowerCase(with_examples).find("!alink('"), std::string::npos);
  examples->trigger();
  form->WaitForViews();
  // Both sides are in lower case, since the macro's name may be written with other letter cases.
  // The plain view is checked too, which shows that the toggle has refreshed the window and not
  // just the text in memory.
  EXPECT_EQ(platform::LowerCase(form->GeneratedText).find("!alink('"), std::string::npos);
  EXPECT_FALSE(form->PlainText_UIRichEdit->toPlainText().contains("!alink('", Qt::CaseInsensitive));
  examples->trigger();
  form->WaitForViews();
  EXPECT_EQ(form->GeneratedText, with_examples);

  // The mark of the abstract PaintFace in the list of methods.
  const std::string marked = "{\\{bmc Abstract.bmp\\}} {\\uldb PaintFace}";
  ASSERT_NE(with_examples.find(marked), std::string::npos);
  abstract->trigger();
  form->WaitForViews();
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Mark_Abstract"), "No");
  // Just the bitmap in front of the name may go. The next check makes sure that the entry for
  // PaintFace, with its link, is still in the list.
  EXPECT_EQ(form->GeneratedText.find(marked), std::string::npos);
  EXPECT_NE(form->GeneratedText.find("{\\uldb PaintFace}"), std::string::npos);
  abstract->trigger();
  form->WaitForViews();
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Mark_Abstract"), "Yes");
  EXPECT_EQ(form->GeneratedText, with_examples);

  QAction* comments = form->Menu_Configure_UseSourceComments;
  EXPECT_TRUE(comments->isChecked());
  // The views are not waited for here, because the checks that follow read just the setting, the
  // check mark and GeneratedText, which are up to date when trigger() returns.
  comments->trigger();
  EXPECT_FALSE(comments->isChecked());
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Comments"), "No");
  comments->trigger();
  EXPECT_EQ(form->qvINI_File1->ReadString("options", "Comments"), "Yes");
  EXPECT_EQ(form->GeneratedText, with_examples);

  // The hidden "Generate See Also" only inverts its check mark.
  form->Menu_Configure_GenerateSeeAlso1->trigger();
  EXPECT_FALSE(form->Menu_Configure_GenerateSeeAlso1->isChecked());
  EXPECT_EQ(form->GeneratedText, with_examples);

  EXPECT_TRUE(Errors().empty());
  // The toggles change the settings in memory. The file must have the same bytes as before the
  // first trigger.
  EXPECT_EQ(testing_support::ReadBytes(dir.File("HelpParse.ini")), ini_before);
}

TEST_F(AppTest, AboutBoxIsShownAndHidden) {
  auto form = MakeForm();
  TAboutBox* box = form->AboutBox;
  EXPECT_EQ(box->windowTitle(), "About");
  EXPECT_EQ(box->ProductName->text(), "Scrivet");
  EXPECT_FALSE(box->Version->text().isEmpty());
  EXPECT_EQ(box->Comments->text(),
            "This program reads an *.pas file and produces an *.rtf file that can be compiled "
            "into a Windows *.hlp file using Microsoft Help Workshop.");
  EXPECT_EQ(box->OKButton->text(), "Close Dialog");
  EXPECT_TRUE(box->OKButton->isDefault());
  // isHidden() is true for a child that was hidden explicitly. isVisible() would be no help here,
  // as it is false for the children of a box that isn't shown yet.
  EXPECT_TRUE(box->ProgramIcon->isHidden());

  // The second round shows that the box can be opened again after being closed. The pointer
  // compared at the end shows that the window keeps its box rather than making a new one.
  for (int round = 0; round < 2; ++round) {
    form->Menu_Help_About->trigger();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    box->OKButton->click();
    EXPECT_FALSE(box->isVisible());
  }
  EXPECT_EQ(form->AboutBox, box);
}

TEST_F(AppTest, HelpCommandsHandTheWholeValueToTheOpener) {
  // The address has 20 + 350 = 370 characters, so a length limit below that on the way from the
  // settings to the opener would show up.
  const std::string long_address = "https://example.org/" + std::string(350, 'a');
  auto form =
      MakeForm({{"Input/html_Help", "docs\\guide.html"}, {"Input/inet_help", long_address}});
  form->Menu_Help_htmlhelpLocal->trigger();
  form->Menu_Help_HtmlHelpInternet->trigger();
  // The local help is a path relative to the program folder, and its backslash becomes a slash.
  // The internet address must arrive unchanged. Empty values, tried next, open nothing and raise
  // no message.
  EXPECT_EQ(ui.opened_documents,
            (std::vector<std::string>{dir.Path() + "docs/guide.html", long_address}));

  ui.opened_documents.clear();
  auto empty = MakeForm({{"Input/html_Help", ""}, {"Input/inet_help", ""}});
  empty->Menu_Help_htmlhelpLocal->trigger();
  empty->Menu_Help_HtmlHelpInternet->trigger();
  EXPECT_TRUE(ui.opened_documents.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AppTest, AFailedGenerationLeavesThePreviousDocument) {
  auto form = MakeForm();
  const std::string good = CopyExample("Gauges.pas");
  OpenThroughMenu(*form, good);
  // Saving first turns Save off. A failed generation that marked the output as modified would turn
  // it on again and be caught in the loop.
  form->Save1->trigger();
  const std::string document = form->GeneratedText;
  const QString plain = form->PlainText_UIRichEdit->toPlainText();
  const QString formatted = form->Formatted_UIRichEdit->toPlainText();

  // The unit ends inside a parameter list, so it can be read but not parsed. Missing.pas is named
  // and not written, which makes the second case fail earlier, at reading.
  const std::string broken = dir.Write("other/Broken.pas",
                                       "unit Broken;\ninterface\ntype\n  TX = class\n  public\n"
                                       "    procedure Draw(\n");
  const std::string missing = dir.File("other/Missing.pas");
  for (const std::string& path : {broken, missing}) {
    SCOPED_TRACE(path);
    ui.messages.clear();
    OpenThroughMenu(*form, path);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Scrivet");
    EXPECT_EQ(form->GeneratedText, document);
    EXPECT_EQ(form->PlainText_UIRichEdit->toPlainText(), plain);
    EXPECT_EQ(form->Formatted_UIRichEdit->toPlainText(), formatted);
    EXPECT_EQ(form->rtf_Output_qvFile_IO->FullFilename(), dir.Path() + "src/Gauges_gen.rtf");
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_TRUE(form->Menu_File_Reload->isEnabled());
  }
  // The messages are cleared at the start of each round, so the first one here comes from the last
  // path, the missing file.
  EXPECT_NE(ui.messages[0].text.find("Missing.pas"), std::string::npos);
  // The window goes on.
  OpenThroughMenu(*form, good);
  EXPECT_EQ(form->GeneratedText, document);
}

TEST_F(AppTest, OutputFolderAtStartAndInAGeneration) {
  struct Case {
    std::string setting;
    std::string at_start;   // relative to dir, "" = dir itself
    std::string generated;  // relative to dir
  };
  const std::string absolute = dir.Path() + "abs";
  // A relative setting is added to the input folder at the start and to the unit's folder in a
  // generation: "help" gives in/help, then src/help. Backslashes become slashes, and an absolute
  // folder is used as it stands both times.
  const Case cases[] = {
      {"", "in", "src"},
      {"help", "in/help", "src/help"},
      {"help\\sub", "in/help/sub", "src/help/sub"},
      {"x", "", ""},  // one character: the folder stays (the program's at start)
      {absolute, "abs", "abs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ui.messages.clear();
    auto form = MakeForm({{"Input/directory", dir.Path() + "in"}, {"Output/directory", c.setting}});
    // Both sides get a trailing delimiter, so "in" and "in/" count as the same folder. The lambda
    // refers to the form of the current round.
    const auto expect_folder = [&](const std::string& relative) {
      const std::string folder = relative.empty() ? dir.Path() : dir.Path() + relative;
      EXPECT_EQ(
          platform::paths::IncludeTrailingPathDelimiter(form->rtf_Output_qvFile_IO->Directory()),
          platform::paths::IncludeTrailingPathDelimiter(folder));
    };
    expect_folder(c.at_start);
    OpenThroughMenu(*form, CopyExample("Gauges.pas"));
    expect_folder(c.generated);
    EXPECT_EQ(form->rtf_Output_qvFile_IO->Filename(), "Gauges_gen.rtf");
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(AppTest, AUnitWithoutUnitLineIsNamedWithABlank) {
  auto form = MakeForm();
  OpenThroughMenu(*form, dir.Write("src/nameless.pas",
                                   "interface\ntype\n  TX = class\n  end;\n"
                                   "implementation\n"));
  EXPECT_TRUE(Errors().empty());
  // The unit name falls back to a single blank, which gives " " + "_gen.rtf". A missing unit line
  // is not reported as an error.
  EXPECT_EQ(form->rtf_Output_qvFile_IO->Filename(), " _gen.rtf");
}

TEST_F(AppTest, DroppingAUnitOpensIt) {
  auto form = MakeForm();
  const std::string unit = CopyExample("TextFilters.pp", "dropped");
  const std::string other = dir.Write("dropped/notes.txt", "not a unit");

  const auto drop = [&](const std::string& path) {
    // The events keep just a pointer to the data. It may live in the lambda because sendEvent
    // delivers at once and returns when the event has been handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // The drop is sent even when the enter event was refused, so the text file also tests that the
    // drop handler turns such a file away by itself.
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &dropped);
    return enter.isAccepted();
  };
  EXPECT_FALSE(drop(other));
  EXPECT_TRUE(form->GeneratedText.empty());
  EXPECT_TRUE(drop(unit));
  form->WaitForViews();

  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(form->GeneratedText.empty());
  EXPECT_EQ(form->pas_Input_qvFile_IO->FullFilename(), unit);
  EXPECT_EQ(form->rtf_Output_qvFile_IO->FullFilename(), dir.Path() + "dropped/TextFilters_gen.rtf");
  EXPECT_TRUE(form->Save1->isEnabled());
  EXPECT_TRUE(form->Menu_File_Reload->isEnabled());
  EXPECT_TRUE(ui.open_dialogs.empty());
}

TEST_F(AppTest, KeyboardShortcutsFollowTheMenuStates) {
  auto form = MakeForm();
  form->show();
  form->activateWindow();
  // Qt matches shortcuts for the active window, so keys sent before the activation has gone
  // through could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const std::string output = dir.Path() + "src/Gauges_gen.rtf";

  QTest::keyClick(form.get(), Qt::Key_F5);                      // Reload: nothing open yet
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);  // Save: disabled
  EXPECT_TRUE(form->GeneratedText.empty());

  ui.dialog_results.push_back(CopyExample("Gauges.pas"));
  // The sequences are taken from the items, since the standard keys differ between platforms. The
  // path was queued beforehand because the dialog is answered while the key is being handled.
  QTest::keySequence(form.get(), form->Open1->shortcut());
  form->WaitForViews();
  ASSERT_EQ(ui.open_dialogs.size(), 1u);
  ASSERT_FALSE(form->GeneratedText.empty());
  EXPECT_FALSE(testing_support::Exists(output));

  QTest::keySequence(form.get(), form->Save1->shortcut());
  EXPECT_EQ(testing_support::ReadBytes(output), form->GeneratedText);
  EXPECT_FALSE(form->Save1->isEnabled());

  QTest::keyClick(form.get(), Qt::Key_F5);
  form->WaitForViews();
  EXPECT_TRUE(form->Save1->isEnabled());  // regenerated
  EXPECT_TRUE(Errors().empty());
}

TEST_F(AppTest, ExitClosesTheWindowWithoutAsking) {
  auto form = MakeForm();
  // At this point the generated document is unsaved, so the window would have a reason to ask. The
  // empty message list shows that it closes without doing so.
  OpenThroughMenu(*form, CopyExample("Gauges.pas"));
  form->show();
  ASSERT_TRUE(form->isVisible());
  form->Exit1->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->Closed());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace scrivet::app_testing
