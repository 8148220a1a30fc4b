#pragma once
// The main window: two views of the generated document on two pages, the File menu with its
// commands, the two generation options and the Help menu, and a status bar that says what the
// last command did. Opening a unit runs one generation; a generation that fails changes
// nothing. Save writes the kept document unchanged to the output file named after the unit,
// whole or not at all.

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GenerationRunner.h"
#include "components/qvCommon_Actions.h"
#include "components/qvFile_IO.h"
#include "components/qvFile_IO_Actions.h"
#include "components/qvINI_File.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "platform/StringList.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace scrivet::app {

class TAboutBox;
class PlainView;
class RtfView;

class TForm1 : public QMainWindow, public platform::Form {
  Q_OBJECT

 public:
  // ProgramFolder: where "HelpParse.ini" is read from and relative help documents and
  // template folders are taken from. Throws the settings file's error when it is missing.
  explicit TForm1(std::string ProgramFolder = platform::paths::ProgramFolder(),
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The window's parts.
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  RtfView* Formatted_UIRichEdit;
  QWidget* TabSheet2;
  PlainView* PlainText_UIRichEdit;

  components::TAction_qvFileExit* Action_qvFileExit1;
  components::TAction_qvFileOpen* Action_qvFileOpen1;
  components::TAction_qvFileSave* Action_qvFileSave1;
  components::TAction_qvFileSaveAs* Action_qvFileSaveAs1;
  std::vector<platform::Action*> ActionList1;

  QMenu* File1;
  QAction* Open1;
  QAction* Save1;
  QAction* SaveAs1;
  QAction* Menu_File_Reload;
  QAction* N1;
  QAction* Exit1;
  QMenu* Configure1;
  QAction* Menu_Configure_GenerateExamples;
  QAction* Menu_Configure_GenerateSeeAlso1;
  QAction* Menu_Configure_Mark_Abstract;
  QAction* Menu_Configure_UseSourceComments;
  QMenu* Help1;
  QAction* Menu_Help_htmlhelpLocal;
  QAction* Menu_Help_HtmlHelpInternet;
  QAction* N2;
  QAction* Menu_Help_About;
  // Back and Forward through the followed links (Alt+Left, Alt+Right), in no menu.
  QAction* Action_Back;
  QAction* Action_Forward;
  // "1 warning" beside the status line until the next generation, the warnings in its tooltip.
  QLabel* WarningNote;

  components::TqvINI_File* qvINI_File1;
  components::TqvFile_IO* pas_Input_qvFile_IO;
  components::TqvFile_IO* rtf_Output_qvFile_IO;

  TAboutBox* AboutBox;

  // The document of the last generation: what a save writes, byte for byte.
  std::string GeneratedText;

  void FormCreate(QObject* Sender);
  void pas_Input_qvFile_IOOpen(platform::Component* Sender, const std::string& AFilename);
  void Menu_File_ReloadClick(QObject* Sender);
  void rtf_Output_qvFile_IOWrite(platform::Component* Sender, platform::TextWriter& F);
  void Menu_Configure_GenerateExamplesClick(QAction* Sender);
  void Menu_Configure_Mark_AbstractClick(QAction* Sender);
  void Menu_Configure_UseSourceCommentsClick(QAction* Sender);
  void Menu_Toggle_Check_Mark_Click(QAction* Sender);
  void Menu_Help_htmlhelpLocalClick(QObject* Sender);
  void Menu_Help_HtmlHelpInternetClick(QObject* Sender);
  void Menu_Help_AboutClick(QObject* Sender);

  // What Open does after its dialog, for a file dropped on the window or named on the
  // command line.
  void OpenDroppedFile(const std::string& Path);
  // Fills both views with the document; keep_topic: the formatted view stays at the topic it
  // shows.
  void ShowDocument(const std::string& Text, bool keep_topic = false);
  // Runs the event loop until the last generation is done and both views show its document.
  void WaitForViews();
  // Writes the kept document to Path (the output component's save).
  void SaveDocument(const std::string& Path);

  // Brings the states of the action-bound menu items up to date. Runs when a menu opens and
  // after every command, so menus and keyboard shortcuts agree.
  void UpdateActions();
  // Runs one command; an error that reaches it is shown in the standard error box and the
  // window goes on.
  void RunCommand(const std::function<void()>& Command);

  const std::string& ProgramFolder() const { return ProgramFolder_; }

  // platform::Form: the Exit command.
  void Close() override;

 protected:
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateComponents();
  void CreateViews();
  void CreateMenus();
  void BindAction(QAction* Item, platform::Action* Action);
  QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption,
                   const std::function<void()>& Handler);
  void ToggleOption(QAction* Sender, const std::string& Key);
  void OpenHelpDocument(const std::string& Key);
  void SetOutputFolder(const std::string& Setting);
  void UpdateTitle();
  // A save into a folder that [Output] directory names but that is not there says so.
  void ThrowIfOutputFolderMissing(const std::string& Path);
  void ViewsBuilding();
  void ViewBuilt();
  // A generation's result, on the window's thread.
  void GenerationDone(ReadyDocument&& Ready);
  // Fills both views with a document prepared for them.
  void ShowPrepared(PlainText Plain, std::string ForView, bool keep_topic);
  // The busy cursor, while a generation or a build of the formatted view runs.
  void SetBusy(bool busy);
  // A document saved and not changed since, whose file is gone: it is marked not saved again,
  // so Save is offered, and the status line says so instead of the old "Saved".
  void NoticeSavedFileGone();

  std::string ProgramFolder_;
  std::string UnitPath_;        // of the document shown
  std::string SavedPath_;       // where the document shown was last saved, while not modified since
  QString Warnings_;            // of the last generation
  std::string TemplateFolder_;  // of the last generation
  std::string SettingsBytes_;   // the settings file as read at the start
  // [options] values switched in the Configure menu, for every later generation.
  std::map<std::string, std::string> Options_;
  std::unique_ptr<GenerationRunner> Generation_;
  bool Busy_ = false;  // the busy cursor is on
};

}  // namespace scrivet::app
