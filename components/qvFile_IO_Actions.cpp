/*
 * Forwards menu commands to one bound file component's FileOpen, FileSave or FileSaveAs.
 * SetqvFile_IO and Notification keep the shared pointer in step with the component's lifetime.
 * HandlesTarget tests that pointer and must have returned true before ExecuteTarget runs, because
 * ExecuteTarget dereferences it unchecked.
 */
#include "components/qvFile_IO_Actions.h"

namespace scrivet::components {

TAction_qvFile_IO::TAction_qvFile_IO(platform::Component* Owner) : platform::Action(Owner) {
  SetCategory("qvFile_IO");
}

// Drops the old registration before making the new one, so a component this action has left no
// longer reports its removal here. Null unbinds.
void TAction_qvFile_IO::SetqvFile_IO(TqvCustomFile_IO* Value) {
  if (Value == qvFile_IO_) return;
  if (qvFile_IO_ != nullptr) qvFile_IO_->RemoveFreeNotification(this);
  qvFile_IO_ = Value;
  if (qvFile_IO_ != nullptr) qvFile_IO_->FreeNotification(this);
}

bool TAction_qvFile_IO::HandlesTarget(platform::Component*) {
  return qvFile_IO_ != nullptr;
}

void TAction_qvFile_IO::Notification(platform::Component* AComponent,
                                     platform::Operation Operation) {
  platform::Action::Notification(AComponent, Operation);
  // Removals of other components can arrive here too, hence the comparison; a match clears the
  // pointer before HandlesTarget reads it again.
  if (Operation == platform::Operation::Remove && AComponent == qvFile_IO_) {
    SetqvFile_IO(nullptr);
  }
}

TAction_qvFileOpen::TAction_qvFileOpen(platform::Component* Owner) : TAction_qvFile_IO(Owner) {
  SetCaption("&Open...");
}

void TAction_qvFileOpen::ExecuteTarget(platform::Component*) {
  qvFile_IO()->FileOpen();
}

TAction_qvFileSave::TAction_qvFileSave(platform::Component* Owner) : TAction_qvFile_IO(Owner) {
  SetCaption("&Save");
}

bool TAction_qvFileSave::HandlesTarget(platform::Component*) {
  return qvFile_IO() != nullptr && !qvFile_IO()->Filename().empty() && qvFile_IO()->GetModified();
}

void TAction_qvFileSave::UpdateTarget(platform::Component* Target) {
  TAction_qvFile_IO::UpdateTarget(Target);
  SetEnabled(true);
}

void TAction_qvFileSave::ExecuteTarget(platform::Component*) {
  qvFile_IO()->FileSave();
}

TAction_qvFileSaveAs::TAction_qvFileSaveAs(platform::Component* Owner) : TAction_qvFile_IO(Owner) {
  SetCaption("Save&As...");
}

void TAction_qvFileSaveAs::ExecuteTarget(platform::Component*) {
  qvFile_IO()->FileSaveAs();
}

}  // namespace scrivet::components
