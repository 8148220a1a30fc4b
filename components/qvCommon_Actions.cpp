/*
 * Provides an Exit action that accepts every target but ignores it, because what it closes is its
 * owner, provided that is a form.
 */
#include "components/qvCommon_Actions.h"

#include "platform/Form.h"

namespace scrivet::components {

TAction_qvFileExit::TAction_qvFileExit(platform::Component* Owner) : platform::Action(Owner) {
  SetCategory("qvFileExit");
  SetCaption("E&xit");
}

bool TAction_qvFileExit::HandlesTarget(platform::Component*) {
  return true;
}

void TAction_qvFileExit::ExecuteTarget(platform::Component*) {
  if (auto* form = dynamic_cast<platform::Form*>(Owner())) form->Close();
}

}  // namespace scrivet::components
