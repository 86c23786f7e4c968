/*
 * Forwards a component's questions to its owner object and engine, and keeps the handles of the
 * routines it started so they can be ended together. The forwarding calls dereference owner_, so
 * they need a component already attached to an object.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hush {

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}
const std::string& Component::name() const {
  return owner_->name();
}
bool Component::CompareTag(std::string_view tag) const {
  return owner_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
  if (!toggleable_ || enabled_ == on) return;
  enabled_ = on;
  // While the object is inactive only the flag changes; ActivateComponent reads it when the object
  // wakes.
  if (!owner_->activeInHierarchy() || destroying_) return;
  if (on) {
    engine().ComponentTurnedOn(*this);
  } else {
    engine().ComponentTurnedOff(*this, false);
  }
}

RoutineHandle Component::StartRoutine(Routine r) {
  if (!owner_->activeInHierarchy() || destroying_) {
    log::Warning("Routine not started: object '{}' is inactive", owner_->name());
    return {};
  }
  // Forget ended routines so the list stays as long as what is running.
  std::erase_if(routines_, [](const RoutineHandle& h) { return !h.running(); });
  RoutineHandle h = engine().routines().Start(std::move(r));
  if (h.running()) routines_.push_back(h);
  return h;
}

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle = {};
}

void Component::StopAllRoutines() {
  std::vector<RoutineHandle> all;
  // Swapped out first, so that anything done to routines_ while a routine ends can't disturb the
  // list being walked.
  all.swap(routines_);
  for (RoutineHandle& h : all) h.Stop();
}

void Component::Destroy(GameObject* target) const {
  engine().Destroy(target);
}
void Component::Destroy(Component* target) const {
  engine().Destroy(target);
}

}  // namespace hush
