#pragma once
// The file command actions: Open, Save and Save As of one file component, for menus that offer
// them without code of their own. The bound component is not owned; the action asks to be told
// when it is destroyed and then forgets it, which disables the action.

#include "components/qvFile_IO.h"
#include "platform/Action.h"

namespace scrivet::components {

class TAction_qvFile_IO : public platform::Action {
 public:
  explicit TAction_qvFile_IO(platform::Component* Owner);

  TqvCustomFile_IO* qvFile_IO() const { return qvFile_IO_; }
  void SetqvFile_IO(TqvCustomFile_IO* Value);

  // True while a file component is bound; the target itself does not matter.
  bool HandlesTarget(platform::Component* Target) override;

 protected:
  void Notification(platform::Component* AComponent, platform::Operation Operation) override;

 private:
  TqvCustomFile_IO* qvFile_IO_ = nullptr;
};

class TAction_qvFileOpen : public TAction_qvFile_IO {
 public:
  explicit TAction_qvFileOpen(platform::Component* Owner);
  void ExecuteTarget(platform::Component* Target) override;
};

// Available exactly while the bound component has a file name and reports itself modified.
class TAction_qvFileSave : public TAction_qvFile_IO {
 public:
  explicit TAction_qvFileSave(platform::Component* Owner);
  bool HandlesTarget(platform::Component* Target) override;
  void UpdateTarget(platform::Component* Target) override;
  void ExecuteTarget(platform::Component* Target) override;
};

class TAction_qvFileSaveAs : public TAction_qvFile_IO {
 public:
  explicit TAction_qvFileSaveAs(platform::Component* Owner);
  void ExecuteTarget(platform::Component* Target) override;
};

}  // namespace scrivet::components
