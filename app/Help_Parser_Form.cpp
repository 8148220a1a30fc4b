/*
 * Builds the main window and routes its commands to the components, the generation runner and the
 * views. The constructor goes from views to components to menus, because the menu items are bound
 * to the components' actions, and loads the settings only when all of these exist. Menu commands,
 * dropped files and finished generations pass through RunCommand, which turns an exception into a
 * message box and then refreshes the actions. An opened or dropped unit goes to the input
 * component's OnOpen, which starts a generation; its result returns through GenerationDone, and
 * the formatted view then reports its own build by signals.
 */
#include "app/Help_Parser_Form.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/AboutBox.h"
#include "app/PlainView.h"
#include "app/RtfView.h"
#include "app/WindowPaths.h"
#include "platform/UserInterface.h"

namespace scrivet::app {
namespace {

// A standard key where the desktop defines one, else the usual one.
QKeySequence StandardKey(QKeySequence::StandardKey key, const char* fallback) {
  // The first key of the list is the primary one; further bindings of the desktop are not set on
  // the item.
  const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  return keys.isEmpty() ? QKeySequence(fallback) : keys.front();
}

bool IsUnitFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.compare("pas", Qt::CaseInsensitive) == 0 ||
         suffix.compare("pp", Qt::CaseInsensitive) == 0;
}

// The first local unit file among the dropped items, or an empty text.
QString DroppedUnit(const QMimeData* data) {
  // Dropping notes.txt, A.pas and B.pp together gives A.pas: the search ends at the first match,
  // and the other items are ignored.
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && IsUnitFile(url.toLocalFile())) return url.toLocalFile();
  }
  return {};
}

}  // namespace

TForm1::TForm1(std::string ProgramFolder, QWidget* parent)
    : QMainWindow(parent), ProgramFolder_(std::move(ProgramFolder)) {
  setObjectName("Form1");
  move(234, 121);
  // Large enough to read a topic of a page's width without resizing.
  resize(960, 680);
  setAcceptDrops(true);

  // The runner calls this from the event loop, where no caller of the window's own could catch an
  // exception, so the result is handled inside RunCommand like a menu command.
  Generation_ = std::make_unique<GenerationRunner>(this, [this](ReadyDocument&& ready) {
    RunCommand([&] { GenerationDone(std::move(ready)); });
  });
  CreateViews();
  CreateComponents();
  CreateMenus();
  // The loaded steps: the settings component reads "HelpParse.ini" here.
  FinishLoading();
  // Needs the settings component loaded and both file components made: it sets their folders from
  // the settings and keeps the settings file's bytes for the generations to come.
  FormCreate(this);

  AboutBox = new TAboutBox(this);
  AboutBox->hide();
  // Both calls read the output component, and UpdateActions also walks ActionList1, so they can
  // only come after CreateComponents.
  UpdateActions();
  UpdateTitle();
}

// BindAction leaves a callback in each action that holds a plain pointer to its menu item, so the
// callbacks are cleared before the window's children are destroyed. The busy cursor is set for the
// whole application and would outlast the window; SetBusy does nothing when the window is not
// busy.
TForm1::~TForm1() {
  // The menu items outlive the actions by a moment; they must not be told about it.
  for (platform::Action* action : ActionList1) action->OnChange = nullptr;
  // A window closed while its formatted view was still being built gives the cursor back.
  SetBusy(false);
}

void TForm1::CreateViews() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  setCentralWidget(PageControl1);

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  Formatted_UIRichEdit = new RtfView(TabSheet1);
  Formatted_UIRichEdit->setObjectName("Formatted_UIRichEdit");
  auto* formatted_layout = new QVBoxLayout(TabSheet1);
  formatted_layout->setContentsMargins(0, 0, 0, 0);
  formatted_layout->addWidget(Formatted_UIRichEdit);
  PageControl1->addTab(TabSheet1, "Formatted");

  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  PlainText_UIRichEdit = new PlainView(TabSheet2);
  PlainText_UIRichEdit->setObjectName("PlainText_UIRichEdit");
  auto* plain_layout = new QVBoxLayout(TabSheet2);
  plain_layout->setContentsMargins(0, 0, 0, 0);
  plain_layout->addWidget(PlainText_UIRichEdit);
  PageControl1->addTab(TabSheet2, "Straight Text");

  PageControl1->setCurrentIndex(0);

  // A permanent widget of the status bar is not covered by showMessage, so the note stays visible
  // while the messages beside it change. GenerationDone fills it and shows it when there are
  // warnings.
  WarningNote = new QLabel(this);
  WarningNote->setObjectName("WarningNote");
  WarningNote->setStyleSheet("color: #a04000");
  WarningNote->hide();
  statusBar()->addPermanentWidget(WarningNote);
  // The start of a build sets the busy cursor and the status text. Its end clears the cursor
  // unless a generation is still busy, and does nothing while the view is building again.
  connect(Formatted_UIRichEdit, &RtfView::BuildStarted, this, [this] { ViewsBuilding(); });
  connect(Formatted_UIRichEdit, &RtfView::BuildFinished, this, [this] { ViewBuilt(); });
  connect(Formatted_UIRichEdit, &RtfView::StatusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
}

void TForm1::CreateComponents() {
  Action_qvFileExit1 = new components::TAction_qvFileExit(this);
  Action_qvFileExit1->SetName("Action_qvFileExit1");
  Action_qvFileOpen1 = new components::TAction_qvFileOpen(this);
  Action_qvFileOpen1->SetName("Action_qvFileOpen1");
  Action_qvFileSave1 = new components::TAction_qvFileSave(this);
  Action_qvFileSave1->SetName("Action_qvFileSave1");
  Action_qvFileSaveAs1 = new components::TAction_qvFileSaveAs(this);
  Action_qvFileSaveAs1->SetName("Action_qvFileSaveAs1");
  // UpdateActions refreshes the actions in this list and the destructor detaches them, so an
  // action bound to a menu item has to be in it.
  ActionList1 = {Action_qvFileExit1, Action_qvFileOpen1, Action_qvFileSave1, Action_qvFileSaveAs1};

  qvINI_File1 = new components::TqvINI_File(this);
  qvINI_File1->SetName("qvINI_File1");
  qvINI_File1->SetFilename("HelpParse.ini");
  // The program's folder; the component's loaded step would choose the same one.
  qvINI_File1->SetDirectory(ProgramFolder_);
  // Makes FinishLoading read the file, so the name and the folder are set before that step.
  qvINI_File1->SetOpenOnLoad(true);
  qvINI_File1->SetBackupOnSave(false);
  qvINI_File1->SetAutoOpenDialog(false);

  pas_Input_qvFile_IO = new components::TqvFile_IO(this);
  pas_Input_qvFile_IO->SetName("pas_Input_qvFile_IO");
  // The folder the loaded step would give both file components.
  pas_Input_qvFile_IO->SetDirectory(ProgramFolder_);
  // Units are *.pas and *.pp files, as for a dropped file and the command-line tool.
  pas_Input_qvFile_IO->SetFilter("pas Files|*.pas;*.pp|All Files|*");
  pas_Input_qvFile_IO->SetOpenDialogTitle("Open");
  pas_Input_qvFile_IO->SetOpenOnLoad(false);
  pas_Input_qvFile_IO->SetAutoOpenDialog(false);
  pas_Input_qvFile_IO->SetMakeBackup(false);
  // Opening a unit does not fill the views directly: the handler reads the file, starts a
  // generation and returns while the worker runs.
  pas_Input_qvFile_IO->OnOpen = [this](platform::Component* Sender, const std::string& Name) {
    pas_Input_qvFile_IOOpen(Sender, Name);
  };

  rtf_Output_qvFile_IO = new components::TqvFile_IO(this);
  rtf_Output_qvFile_IO->SetName("rtf_Output_qvFile_IO");
  rtf_Output_qvFile_IO->SetDirectory(ProgramFolder_);
  // A name to start with; GenerationDone replaces it with one made from the unit's name.
  rtf_Output_qvFile_IO->SetFilename("xxy.rtf");
  rtf_Output_qvFile_IO->SetOpenOnLoad(false);
  rtf_Output_qvFile_IO->SetAutoOpenDialog(false);
  rtf_Output_qvFile_IO->SetMakeBackup(false);
  rtf_Output_qvFile_IO->SetSaveDialogTitle("Save As");
  rtf_Output_qvFile_IO->OnWrite = [this](platform::Component* Sender, platform::TextWriter& F) {
    rtf_Output_qvFile_IOWrite(Sender, F);
  };
  // Saves go through a temporary file and a rename instead of emptying the target first.
  rtf_Output_qvFile_IO->OnSave = [this](platform::Component*, const std::string& Name) {
    SaveDocument(Name);
  };

  Action_qvFileOpen1->SetqvFile_IO(pas_Input_qvFile_IO);
  // Save and Save As share one output component. SaveDocument sets the chosen path in it, so both
  // start from that name until the next generation sets a new one.
  Action_qvFileSave1->SetqvFile_IO(rtf_Output_qvFile_IO);
  Action_qvFileSaveAs1->SetqvFile_IO(rtf_Output_qvFile_IO);
}

// Without a Handler the item comes back unconnected, for BindAction to give it its text, state and
// command. Connecting it here as well would run two commands for one click.
QAction* TForm1::AddItem(QMenu* Menu, const char* Name, const QString& Caption,
                         const std::function<void()>& Handler) {
  QAction* item = Menu->addAction(Caption);
  item->setObjectName(Name);
  if (!Handler) return item;
  connect(item, &QAction::triggered, this, [this, item, Handler] {
    // A handler inverts a check mark itself; Qt's own inversion on a click is undone first, so
    // a click and a call of the handler do the same.
    if (item->isCheckable()) {
      // For a checked item, Qt's click clears the mark, this block sets it again, and the handler
      // then clears it once: the option ends as "No". The blocker hides only the step back from
      // listeners; it is gone before the handler runs, so the handler's own change is signalled.
      const QSignalBlocker blocker(item);
      item->setChecked(!item->isChecked());
    }
    RunCommand(Handler);
  });
  return item;
}

void TForm1::CreateMenus() {
  File1 = menuBar()->addMenu("&File");
  File1->setObjectName("File1");
  // The caption is empty because BindAction takes it from the action.
  Open1 = AddItem(File1, "Open1", {}, nullptr);
  BindAction(Open1, Action_qvFileOpen1);
  Open1->setShortcut(StandardKey(QKeySequence::Open, "Ctrl+O"));
  Save1 = AddItem(File1, "Save1", {}, nullptr);
  BindAction(Save1, Action_qvFileSave1);
  Save1->setShortcut(StandardKey(QKeySequence::Save, "Ctrl+S"));
  SaveAs1 = AddItem(File1, "SaveAs1", {}, nullptr);
  BindAction(SaveAs1, Action_qvFileSaveAs1);
  SaveAs1->setShortcut(StandardKey(QKeySequence::SaveAs, "Ctrl+Shift+S"));
  Menu_File_Reload = AddItem(File1, "Menu_File_Reload", "Reload",
                             [this] { Menu_File_ReloadClick(Menu_File_Reload); });
  Menu_File_Reload->setShortcut(QKeySequence(Qt::Key_F5));
  // GenerationDone enables it with the first document. Menu_File_ReloadClick tests this same flag,
  // so an option toggled before then starts no generation.
  Menu_File_Reload->setEnabled(false);
  N1 = File1->addSeparator();
  N1->setObjectName("N1");
  Exit1 = AddItem(File1, "Exit1", {}, nullptr);
  BindAction(Exit1, Action_qvFileExit1);
  Exit1->setShortcut(StandardKey(QKeySequence::Quit, "Ctrl+Q"));

  Configure1 = menuBar()->addMenu("&Configure");
  Configure1->setObjectName("Configure1");
  Menu_Configure_GenerateExamples =
      AddItem(Configure1, "Menu_Configure_GenerateExamples", "Generate &Examples",
              [this] { Menu_Configure_GenerateExamplesClick(Menu_Configure_GenerateExamples); });
  Menu_Configure_GenerateSeeAlso1 =
      AddItem(Configure1, "Menu_Configure_GenerateSeeAlso1", "Generate See &Also",
              [this] { Menu_Toggle_Check_Mark_Click(Menu_Configure_GenerateSeeAlso1); });
  Menu_Configure_Mark_Abstract =
      AddItem(Configure1, "Menu_Configure_Mark_Abstract", "&Mark Abstract Methods",
              [this] { Menu_Configure_Mark_AbstractClick(Menu_Configure_Mark_Abstract); });
  Menu_Configure_UseSourceComments =
      AddItem(Configure1, "Menu_Configure_UseSourceComments", "Use Source &Comments",
              [this] { Menu_Configure_UseSourceCommentsClick(Menu_Configure_UseSourceComments); });
  for (QAction* item : {Menu_Configure_GenerateExamples, Menu_Configure_GenerateSeeAlso1,
                        Menu_Configure_Mark_Abstract, Menu_Configure_UseSourceComments}) {
    // Setting a mark from code emits toggled but not triggered, so the handlers do not run here
    // and no option is written.
    item->setCheckable(true);
    item->setChecked(true);
  }
  Menu_Configure_GenerateSeeAlso1->setVisible(false);

  Help1 = menuBar()->addMenu("&Help");
  Help1->setObjectName("Help1");
  Menu_Help_htmlhelpLocal = AddItem(Help1, "Menu_Help_htmlhelpLocal", "html help (&local)", [this] {
    Menu_Help_htmlhelpLocalClick(Menu_Help_htmlhelpLocal);
  });
  Menu_Help_HtmlHelpInternet =
      AddItem(Help1, "Menu_Help_HtmlHelpInternet", "html Help (&Internet)",
              [this] { Menu_Help_HtmlHelpInternetClick(Menu_Help_HtmlHelpInternet); });
  N2 = Help1->addSeparator();
  N2->setObjectName("N2");
  Menu_Help_About = AddItem(Help1, "Menu_Help_About", "&About",
                            [this] { Menu_Help_AboutClick(Menu_Help_About); });

  // What the empty first window says, in the view a document will fill.
  Formatted_UIRichEdit->setPlaceholderText(
      "To see the help of a unit: File, Open... (" +
      Open1->shortcut().toString(QKeySequence::NativeText) +
      "), drop a .pas or .pp file on this window, or name one on the command line "
      "(scrivet Gauges.pas).");

  for (QMenu* menu : {File1, Configure1, Help1}) {
    // The states are brought up to date just before the menu is seen, including whether the saved
    // file still exists.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  }

  Action_Back = new QAction("Back", this);
  Action_Back->setObjectName("Action_Back");
  Action_Back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  connect(Action_Back, &QAction::triggered, this, [this] { Formatted_UIRichEdit->Back(); });
  Action_Forward = new QAction("Forward", this);
  Action_Forward->setObjectName("Action_Forward");
  Action_Forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  connect(Action_Forward, &QAction::triggered, this, [this] { Formatted_UIRichEdit->Forward(); });
  // These two actions are in no menu; adding them to the window is what makes their shortcuts
  // work.
  addAction(Action_Back);
  addAction(Action_Forward);
}

// Mirrors a platform action in a menu item: its state is copied once now and again at each
// OnChange, while a click runs Execute through RunCommand. The callback keeps Item as a plain
// pointer, so it must be cleared before the item is destroyed.
void TForm1::BindAction(QAction* Item, platform::Action* Action) {
  const auto show = [Item](platform::Action& action) {
    Item->setText(QString::fromStdString(action.Caption()));
    Item->setEnabled(action.Enabled());
    Item->setChecked(action.Checked());
    Item->setVisible(action.Visible());
  };
  show(*Action);
  Action->OnChange = show;
  connect(Item, &QAction::triggered, this,
          [this, Action] { RunCommand([this, Action] { Action->Execute(this); }); });
}

bool TForm1::event(QEvent* event) {
  // A menu item without a status tip would clear the status line each time it is pointed at;
  // the line says what the last command did until the next one.
  if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
    return true;
  }
  // Back in the window: what changed on the disk meanwhile shows at once.
  if (event->type() == QEvent::WindowActivate) UpdateActions();
  // An activation goes on to the base class after the refresh; only the empty status tip is
  // swallowed above.
  return QMainWindow::event(event);
}

void TForm1::UpdateActions() {
  // Has to come first: when the saved file is gone it marks the output as modified, and both the
  // actions and the window's mark below depend on that state.
  NoticeSavedFileGone();
  for (platform::Action* action : ActionList1) action->Update(this);
  setWindowModified(!UnitPath_.empty() && rtf_Output_qvFile_IO->GetModified());
}

// Qt shows the "[*]" in a title as the modified mark while windowModified is set and as nothing
// otherwise. The plain title has no such place, which fits the flag set below: it stays false as
// long as there is no unit.
void TForm1::UpdateTitle() {
  if (UnitPath_.empty()) {
    setWindowTitle("Scrivet");
  } else {
    // The unit's name and the mark of a document not saved yet.
    setWindowTitle(QFileInfo(QString::fromStdString(UnitPath_)).fileName() +
                   QString::fromUtf8("[*] \u2014 Scrivet"));
  }
  setWindowModified(!UnitPath_.empty() && rtf_Output_qvFile_IO->GetModified());
}

// Runs a command so that no exception of it reaches Qt's event loop, which is not made to carry
// one. The refresh at the end also follows a failed command, since that may have changed part of
// the state before it threw.
void TForm1::RunCommand(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const platform::Error& error) {
    platform::UI().MessageBox(error.Message(), platform::UI().ApplicationTitle(),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
  } catch (const std::exception& error) {
    platform::UI().MessageBox(error.what(), platform::UI().ApplicationTitle(),
                              platform::MsgIcon::Error, platform::MsgButtons::Ok);
  } catch (...) {
    platform::UI().MessageBox("The command failed for an unknown reason.",
                              platform::UI().ApplicationTitle(), platform::MsgIcon::Error,
                              platform::MsgButtons::Ok);
  }
  UpdateActions();
}

void TForm1::Close() {
  // The platform form's own Close runs first; the lower-case close() after it is QWidget's and
  // closes the real window.
  platform::Form::Close();
  close();
}

// Expects the mark as it was before the click, which AddItem restores, and inverts it. With
// "Examples" checked, the mark is cleared, "No" goes to the settings component and to Options_,
// and the open unit is generated again.
void TForm1::ToggleOption(QAction* Sender, const std::string& Key) {
  Sender->setChecked(!Sender->isChecked());
  const std::string value = Sender->isChecked() ? "Yes" : "No";
  qvINI_File1->WriteString("options", Key, value);
  // The settings bytes sent with a generation were read in FormCreate, so the write above does not
  // reach them. Options_ goes along in the request and carries the change; it is set before the
  // reload, which copies it.
  Options_[Key] = value;
  Menu_File_ReloadClick(Sender);
}

void TForm1::Menu_Configure_GenerateExamplesClick(QAction* Sender) {
  ToggleOption(Sender, "Examples");
}

void TForm1::Menu_Configure_Mark_AbstractClick(QAction* Sender) {
  ToggleOption(Sender, "Mark_Abstract");
}

void TForm1::Menu_Configure_UseSourceCommentsClick(QAction* Sender) {
  ToggleOption(Sender, "Comments");
}

void TForm1::Menu_Toggle_Check_Mark_Click(QAction* Sender) {
  Sender->setChecked(!Sender->isChecked());
}

// Key names an entry of the [Input] section. When HelpDocumentFor finds no document for its value,
// the command ends without a message.
void TForm1::OpenHelpDocument(const std::string& Key) {
  const std::string value = qvINI_File1->ReadString("Input", Key);
  if (auto document = HelpDocumentFor(value, ProgramFolder_))
    platform::UI().OpenDocument(*document);
}

void TForm1::Menu_Help_htmlhelpLocalClick(QObject*) {
  OpenHelpDocument("html_Help");
}

void TForm1::Menu_Help_HtmlHelpInternetClick(QObject*) {
  OpenHelpDocument("inet_help");
}

void TForm1::Menu_Help_AboutClick(QObject*) {
  AboutBox->show();
  // The box is modeless and may already be open behind the window, where show alone would change
  // nothing.
  AboutBox->raise();
}

void TForm1::OpenDroppedFile(const std::string& Path) {
  // Set before the handler runs, because Reload later takes the path from this component and not
  // from the drop.
  pas_Input_qvFile_IO->SetFilename(Path);
  if (pas_Input_qvFile_IO->OnOpen) pas_Input_qvFile_IO->OnOpen(pas_Input_qvFile_IO, Path);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // A drag left unaccepted gets no drop event, so the pointer already shows that other files are
  // refused.
  if (!DroppedUnit(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedUnit(event->mimeData());
  if (path.isEmpty()) return;
  // Accepted before the command, which may stop at a message box: the drop counts as taken even if
  // the unit cannot be read.
  event->acceptProposedAction();
  RunCommand([this, path] { OpenDroppedFile(path.toStdString()); });
}

}  // namespace scrivet::app
