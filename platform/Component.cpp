/*
 * Keeps two relations between components as plain pointers: ownership, and notification links held
 * on both sides. A child enters its owner's list in its constructor and leaves it in its
 * destructor, so an owned component must come from new. Destruction tells the linked components
 * first, then deletes the children, then leaves the owner.
 */
#include "platform/Component.h"

#include <algorithm>

namespace scrivet::platform {
namespace {

void Erase(std::vector<Component*>& list, Component* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Component::Component(Component* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->Insert(this);
}

Component::~Component() {
  destroying_ = true;
  // Everyone who asked is told first, while this component is still whole.
  const std::vector<Component*> notified = notified_;
  // Walks a copy, since Unlink and Notification may change the links meanwhile.
  for (Component* other : notified) {
    other->Unlink(this);
    other->Notification(this, Operation::Remove);
  }
  notified_.clear();
  // Newest first: children A, B, C go as C, B, A.
  while (!owned_.empty()) {
    Component* child = owned_.back();
    delete child;  // removes itself from owned_
  }
  if (owner_ != nullptr) owner_->Remove(this);
}

void Component::Insert(Component* child) {
  owned_.push_back(child);
  // Runs inside the child's base constructor, so an override must not use the child as its derived
  // type yet.
  Notification(child, Operation::Insert);
}

void Component::Remove(Component* child) {
  Erase(owned_, child);
  if (!destroying_) Notification(child, Operation::Remove);
}

void Component::Unlink(Component* other) {
  Erase(notified_, other);
}

void Component::FreeNotification(Component* other) {
  if (other == nullptr || other == this) return;
  if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) {
    notified_.push_back(other);
  }
  // The link works both ways, so whichever goes first unlinks the other.
  if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end()) {
    other->notified_.push_back(this);
  }
}

void Component::RemoveFreeNotification(Component* other) {
  if (other == nullptr) return;
  Erase(notified_, other);
  Erase(other->notified_, this);
}

void Component::FinishLoading() {
  // A copy again, as a child's Loaded may add components.
  for (Component* child : std::vector<Component*>(owned_)) child->FinishLoading();
  if (!loading_) return;
  // Cleared first, so that FinishLoading called from Loaded does not run it twice.
  loading_ = false;
  Loaded();
}

void Component::Notification(Component*, Operation) {}

}  // namespace scrivet::platform
