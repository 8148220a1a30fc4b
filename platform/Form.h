#pragma once
// A window as the components see it: something an Exit command can close. The window toolkit
// derives its main window from this and closes the real window in Close, so actions owned by
// the window can reach it without knowing the toolkit.

#include "platform/Component.h"

namespace scrivet::platform {

class Form : public Component {
 public:
  explicit Form(Component* owner = nullptr) : Component(owner) {}

  // The platform's normal close, which asks nothing. The base only records it; a window
  // calls the base and then closes itself.
  virtual void Close();
  bool Closed() const { return closed_; }

 private:
  bool closed_ = false;
};

}  // namespace scrivet::platform
