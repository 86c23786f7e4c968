#pragma once
// A trigger zone for the sample scenes: the first time the player (object tagged "Playr")
// enters it, it runs its callbacks once. The game's own trigger zones carry stages and event
// actions; this one only stands in for them where a sample needs a stage change.

#include "platform/reflect/CallbackList.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class SamplePlayerTrigger : public Behaviour {
  HUSH_COMPONENT(SamplePlayerTrigger, Behaviour)
 public:
  static void Reflect(TypeBuilder<SamplePlayerTrigger>& t);

  /// What to call when the player enters.
  CallbackList onEnter;
  /// It has fired (state; it fires once).
  bool fired = false;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hush
