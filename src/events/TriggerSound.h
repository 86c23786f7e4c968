#pragma once
// A one-shot sound zone: the first time the object named "_FPSPlayer" enters its trigger
// collider, the collider switches off and the sound plays once at the zone's position.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class TriggerSound : public Behaviour {
  HUSH_COMPONENT(TriggerSound, Behaviour)
 public:
  static void Reflect(TypeBuilder<TriggerSound>& t);

  /// Name of the object that sets the zone off.
  static constexpr const char* kPlayerName = "_FPSPlayer";

  /// The sound.
  ClipRef m_Sound;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hush
