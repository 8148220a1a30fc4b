// The file command actions and the dispatcher they run under.
#include <gtest/gtest.h>

#include "ScriptedUserInterface.h"
#include "components/qvCommon_Actions.h"
#include "components/qvFile_IO_Actions.h"
#include "platform/Form.h"

using namespace scrivet;
using namespace scrivet::components;

namespace {

// Adds nothing but the inherited constructors, so a test can create a bare form that owns the
// components and also serves as the target of the actions.
class TestForm : public platform::Form {
 public:
  using platform::Form::Form;
};

TEST(ActionDispatch, DisablesWithoutTargetAndEnablesAgainWhenAccepted) {
  TestForm form;
  // The form is passed as the owner, which is why the test holds the component by a plain pointer
  // and does not delete it.
  auto* file = new TqvFile_IO(&form);
  TAction_qvFileOpen open(&form);
  int changes = 0;
  open.OnChange = [&](platform::Action&) { ++changes; };

  EXPECT_FALSE(open.Update(&form));
  EXPECT_FALSE(open.Enabled());
  open.SetqvFile_IO(file);
  EXPECT_TRUE(open.Update(&form));
  EXPECT_TRUE(open.Enabled());
  // The total of two leaves room for one notice on disabling and one on enabling, so binding the
  // component in between must not report a change of its own.
  EXPECT_EQ(changes, 2);

  // A state the owner set is not lifted by the dispatcher.
  open.SetEnabled(false);
  // Update reports that the action accepted the target, not that it is enabled. It returns true
  // here while the action stays disabled.
  EXPECT_TRUE(open.Update(&form));
  EXPECT_FALSE(open.Enabled());
  EXPECT_FALSE(open.Execute(&form));
}

TEST(FileActions, CaptionsAndCategories) {
  TestForm form;
  TAction_qvFileOpen open(&form);
  TAction_qvFileSave save(&form);
  TAction_qvFileSaveAs save_as(&form);
  TAction_qvFileExit exit(&form);
  EXPECT_EQ(open.Caption(), "&Open...");
  EXPECT_EQ(save.Caption(), "&Save");
  EXPECT_EQ(save_as.Caption(), "Save&As...");
  EXPECT_EQ(exit.Caption(), "E&xit");
  EXPECT_EQ(open.Category(), "qvFile_IO");
  EXPECT_EQ(save.Category(), "qvFile_IO");
  EXPECT_EQ(save_as.Category(), "qvFile_IO");
  EXPECT_EQ(exit.Category(), "qvFileExit");
}

TEST(FileActions, SaveIsEnabledExactlyWithANameAndChanges) {
  struct Case {
    const char* filename;
    bool modified;
    bool save_enabled;
  };
  const Case cases[] = {
      {"", false, false}, {"", true, false}, {"a.rtf", false, false}, {"a.rtf", true, true}};
  // Each case gets a new form and new actions, so no enabled state carries over from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filename) + (c.modified ? " modified" : ""));
    TestForm form;
    auto* file = new TqvFile_IO(&form);
    TAction_qvFileSave save(&form);
    TAction_qvFileSaveAs save_as(&form);
    save.SetqvFile_IO(file);
    save_as.SetqvFile_IO(file);
    file->SetFilename(c.filename);
    file->SetModified(c.modified);
    save.Update(&form);
    save_as.Update(&form);
    EXPECT_EQ(save.Enabled(), c.save_enabled);
    // Save As has to stay enabled in all four cases, even with an empty name and no changes,
    // because it asks for the name itself.
    EXPECT_TRUE(save_as.Enabled());
  }
}

TEST(FileActions, ExecuteRunsTheCommandsOfTheBoundComponent) {
  testing_support::ScriptedUserInterface ui;
  platform::ScopedUserInterface scoped(ui);
  TestForm form;
  auto* file = new TqvFile_IO(&form);
  std::vector<std::string> calls;
  file->OnOpen = [&](platform::Component*, const std::string& name) {
    calls.push_back("open " + name);
  };
  file->OnSave = [&](platform::Component*, const std::string& name) {
    calls.push_back("save " + name);
  };
  TAction_qvFileOpen open(&form);
  TAction_qvFileSave save(&form);
  TAction_qvFileSaveAs save_as(&form);
  // The casts give the braced list a single element type. Without them the three different pointer
  // types could not form one list.
  for (TAction_qvFile_IO* action :
       {static_cast<TAction_qvFile_IO*>(&open), static_cast<TAction_qvFile_IO*>(&save),
        static_cast<TAction_qvFile_IO*>(&save_as)}) {
    action->SetqvFile_IO(file);
  }
  // Two answers serve three commands: Open takes the first and Save As the second. Save has a name
  // already and must not use one up.
  ui.dialog_results = {"/x/a.pas", "/nowhere/new.rtf"};
  EXPECT_TRUE(open.Execute(&form));
  file->SetDirectory("/nowhere");
  file->SetFilename("b.rtf");
  // Save is enabled by a name together with changes, so both are set by hand before it runs.
  file->SetModified(true);
  // Read before the commands run, so that a new name chosen in Save As cannot alter the value
  // expected from Save.
  const std::string full = file->FullFilename();
  EXPECT_TRUE(save.Execute(&form));
  EXPECT_TRUE(save_as.Execute(&form));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"open /x/a.pas", "save " + full, "save /nowhere/new.rtf"}));
  EXPECT_EQ(ui.open_dialogs.size(), 1u);
  EXPECT_EQ(ui.save_dialogs.size(), 1u);
}

TEST(FileActions, DestroyingTheComponentClearsTheReference) {
  TestForm form;
  auto* file = new TqvFile_IO(&form);
  TAction_qvFileOpen open(&form);
  TAction_qvFileSave save(&form);
  open.SetqvFile_IO(file);
  save.SetqvFile_IO(file);
  file->SetFilename("a.rtf");
  file->SetModified(true);
  // Save must be enabled first; otherwise the disabled state checked below would prove nothing
  // about the deletion.
  ASSERT_TRUE(save.Update(&form));

  // Two actions refer to the component at this point, and its destruction has to clear the
  // reference in both.
  delete file;
  EXPECT_EQ(open.qvFile_IO(), nullptr);
  EXPECT_EQ(save.qvFile_IO(), nullptr);
  EXPECT_FALSE(open.HandlesTarget(&form));
  EXPECT_FALSE(open.Update(&form));
  EXPECT_FALSE(open.Enabled());
  EXPECT_FALSE(save.Update(&form));
  EXPECT_FALSE(save.Enabled());
  EXPECT_FALSE(open.Execute(&form));
}

TEST(FileActions, RebindingAndUnbinding) {
  TestForm form;
  auto* first = new TqvFile_IO(&form);
  auto* second = new TqvFile_IO(&form);
  TAction_qvFileSaveAs action(&form);
  action.SetqvFile_IO(first);
  // Binding a second component replaces the first, and the action must also stop following the
  // first one's destruction.
  action.SetqvFile_IO(second);
  delete first;  // no longer bound: nothing changes
  EXPECT_EQ(action.qvFile_IO(), second);
  action.SetqvFile_IO(nullptr);
  EXPECT_EQ(action.qvFile_IO(), nullptr);
  delete second;
  EXPECT_EQ(action.qvFile_IO(), nullptr);
}

TEST(ExitAction, ClosesAFormOwnerOnly) {
  TestForm form;
  TAction_qvFileExit on_form(&form);
  EXPECT_TRUE(on_form.Update(&form));
  EXPECT_TRUE(on_form.Enabled());
  EXPECT_TRUE(on_form.Execute(&form));
  EXPECT_TRUE(form.Closed());

  // The action goes by its owner, not by the target passed to Execute. The other form is handed in
  // as the target to show that it stays open.
  platform::Component plain;
  TestForm other;
  TAction_qvFileExit on_plain(&plain);
  EXPECT_TRUE(on_plain.Execute(&other));  // runs, but its owner is no form
  EXPECT_FALSE(other.Closed());
  TAction_qvFileExit unowned(nullptr);
  EXPECT_TRUE(unowned.Execute(&other));
  EXPECT_FALSE(other.Closed());
}

}  // namespace
