#pragma once
// Runs a callback list after a delay, once or repeatedly: the simplest scripted event a level
// author can place without code.

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class TimedEvent : public Behaviour {
  HUSH_COMPONENT(TimedEvent, Behaviour)
 public:
  static void Reflect(TypeBuilder<TimedEvent>& t);

  /// Seconds of game time after the component starts; limit: >= 0.
  float delay = 1.0f;
  /// Fire again every `interval` seconds after the first time.
  bool repeat = false;
  /// Seconds between repeats; limit: > 0.
  float interval = 1.0f;
  /// What to call.
  CallbackList onTime;
  /// Times fired so far (state); stops counting at INT_MAX.
  int fired = 0;

  void Start() override;
  /// Fires the callbacks now (bindable).
  void Fire();

 private:
  Routine Run();
};

}  // namespace hush
