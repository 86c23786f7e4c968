#pragma once
// A one-shot zone that plays its clip player's default animation and a sound at its position
// the first time the object named "_FPSPlayer" enters it.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class TriggerAnimSound : public Behaviour {
  HUSH_COMPONENT(TriggerAnimSound, Behaviour)
 public:
  static void Reflect(TypeBuilder<TriggerAnimSound>& t);

  /// The sound.
  ClipRef m_Sound;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hush
