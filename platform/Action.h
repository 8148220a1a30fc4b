#pragma once
// Commands that menus and keys show and run without code of their own. An action has a caption,
// an enabled, a checked and a visible state, and three target operations: the dispatcher offers
// the action to a target (HandlesTarget), lets the accepting one refresh its state
// (UpdateTarget) and run it (ExecuteTarget). A window toolkit binds each action to its own menu
// entries and calls Update and Execute; OnChange tells the binding that a state has changed.

#include <functional>
#include <string>

#include "platform/Component.h"

namespace scrivet::platform {

class Action : public Component {
 public:
  explicit Action(Component* owner = nullptr) : Component(owner) {}

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const std::string& Category() const { return category_; }
  void SetCategory(std::string category) { category_ = std::move(category); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // True when this action can work on target. Nothing is accepted by the base.
  virtual bool HandlesTarget(Component* target);
  virtual void UpdateTarget(Component* target);
  virtual void ExecuteTarget(Component* target);

  // The dispatcher's update: an action that no target accepts is disabled; one that is accepted
  // again after that is enabled before its UpdateTarget runs. Returns whether it was accepted.
  bool Update(Component* target);
  // The dispatcher's run: the state is brought up to date first, then ExecuteTarget runs when
  // the action is enabled and target accepts it. Returns whether it ran.
  bool Execute(Component* target);

  // Called after any of caption, enabled, checked or visible changed.
  std::function<void(Action&)> OnChange;

 private:
  void Changed();

  std::string caption_;
  std::string category_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  bool disabled_without_target_ = false;
};

}  // namespace scrivet::platform
