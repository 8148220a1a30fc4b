/*
 * Holds a command's states and offers it to targets. The setters here return early when nothing
 * changes, so OnChange hears of real changes only.
 */
#include "platform/Action.h"

namespace scrivet::platform {

void Action::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void Action::SetEnabled(bool enabled) {
  // Cleared before the early return, so even a repeated SetEnabled(false) keeps the next accepted
  // Update from enabling the action.
  disabled_without_target_ = false;
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void Action::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void Action::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

bool Action::HandlesTarget(Component*) {
  return false;
}
void Action::UpdateTarget(Component*) {}
void Action::ExecuteTarget(Component*) {}

bool Action::Update(Component* target) {
  if (!HandlesTarget(target)) {
    SetEnabled(false);
    // Set after SetEnabled, which would clear it.
    disabled_without_target_ = true;
    return false;
  }
  // Only a state the dispatcher itself set is lifted; an action disabled by its owner stays so.
  if (disabled_without_target_) SetEnabled(true);
  UpdateTarget(target);
  return true;
}

bool Action::Execute(Component* target) {
  // Update comes first because it, or the UpdateTarget it calls, may change enabled_.
  if (!Update(target) || !enabled_) return false;
  ExecuteTarget(target);
  return true;
}

void Action::Changed() {
  if (OnChange) OnChange(*this);
}

}  // namespace scrivet::platform
