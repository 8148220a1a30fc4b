#pragma once
// The component base: an owner that destroys what it owns, free notification (a component is
// told when another one it refers to is destroyed), a loaded step that runs once after creation
// and configuration, and a designing state, which is always off in the programs.

#include <string>
#include <vector>

namespace scrivet::platform {

enum class Operation { Insert, Remove };

class Component {
 public:
  // A component created with an owner is destroyed by that owner.
  explicit Component(Component* owner = nullptr);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  size_t ComponentCount() const { return owned_.size(); }
  Component* Components(size_t index) const { return owned_.at(index); }

  // Asks this component to tell `other` (through other->Notification) when it is destroyed.
  void FreeNotification(Component* other);
  void RemoveFreeNotification(Component* other);

  // The loaded step: runs once, after the owner has assigned every property. FinishLoading
  // runs it on this component's owned components in creation order, then on itself.
  void FinishLoading();
  bool Loading() const { return loading_; }
  bool Designing() const { return false; }

 protected:
  virtual void Loaded() {}
  // Told when a component that this one owns or asked about is inserted or removed.
  virtual void Notification(Component* component, Operation operation);

 private:
  void Insert(Component* child);
  void Remove(Component* child);
  void Unlink(Component* other);

  Component* owner_;
  std::string name_;
  std::vector<Component*> owned_;
  std::vector<Component*> notified_;  // told when this one is destroyed, and vice versa
  bool loading_ = true;
  bool destroying_ = false;
};

}  // namespace scrivet::platform
