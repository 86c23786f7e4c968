#pragma once
// A safety volume under the floor: the player or a loose object that falls into it is lifted
// back to floor height (loose objects lose their speed). The player's capsule never pushes it.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/PushExemptRole.h"

namespace hush {

class GlitchCheck : public Behaviour, public PushExemptRole {
  HUSH_COMPONENT(GlitchCheck, Behaviour)
 public:
  static void Reflect(TypeBuilder<GlitchCheck>& t);

  /// Height it lifts to: the player's height at creation + 0.2, or 2 without a player.
  float playrHeight_ = 2.0f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionStay(const Collision& c) override;

 private:
  void Lift(GameObject& o, bool contact);
};

}  // namespace hush
