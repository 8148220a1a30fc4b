#pragma once
// The Exit action: closes the form that owns it, without asking.

#include "platform/Action.h"

namespace scrivet::components {

class TAction_qvFileExit : public platform::Action {
 public:
  explicit TAction_qvFileExit(platform::Component* Owner);

  bool HandlesTarget(platform::Component* Target) override;
  // Closes the owner when it is a form; with any other owner nothing happens.
  void ExecuteTarget(platform::Component* Target) override;
};

}  // namespace scrivet::components
