/*
 * Checks ownership, loading and removal notices between components through probes that append each
 * event to one shared log. The probes hold a plain pointer to it, so the log must be declared
 * before them and outlive them.
 */
#include "platform/Component.h"

#include <gtest/gtest.h>

using namespace scrivet;

namespace {

struct Probe : platform::Component {
  Probe(platform::Component* owner, std::vector<std::string>* log, std::string name)
      : Component(owner), log_(log) {
    SetName(std::move(name));
  }
  ~Probe() override { log_->push_back("destroy " + Name()); }
  void Loaded() override { log_->push_back("loaded " + Name()); }
  void Notification(platform::Component* c, platform::Operation op) override {
    if (op == platform::Operation::Remove) log_->push_back(Name() + " told of " + c->Name());
  }
  std::vector<std::string>* log_;
};

TEST(Component, OwnerDestroysOwnedAndRunsLoadedOnce) {
  std::vector<std::string> log;
  auto* form = new Probe(nullptr, &log, "form");
  new Probe(form, &log, "a");
  new Probe(form, &log, "b");
  form->FinishLoading();
  form->FinishLoading();
  // Owned components load in creation order, before their owner, and the second FinishLoading adds
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded a", "loaded b", "loaded form"}));
  log.clear();
  delete form;
  // The body of ~Probe logs before the base destructor runs, so the owner comes first; the owned
  // follow, last created first.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy form", "destroy b", "destroy a"}));
}

TEST(Component, FreeNotificationTellsTheOtherOnce) {
  std::vector<std::string> log;
  Probe action(nullptr, &log, "action");
  {
    Probe file(nullptr, &log, "file");
    file.FreeNotification(&action);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"destroy file", "action told of file"}));
}

}  // namespace
