#pragma once
// A safety volume under the floor: the player or a loose object that falls into it is lifted
// back to floor height (loose objects lose their speed). The player's capsule never pushes it.
// A player under a hole goes back to the last ground they stood on instead.
// A loose object whose spot has no floor above the volume (it fell through a hole) goes back to
// where it lay when the level started instead, or it would drop in again for ever.

#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/PushExemptRole.h"

namespace hush {

class Rigidbody;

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
  /// Where a loose object lay at the level's start.
  struct StartPose {
    Ref<GameObject> object;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };

  void Lift(GameObject& o);
  /// True when something solid other than `self` (and its parts) or `body` lies between `p`
  /// and the volume.
  bool FloorBelow(const Vec3& p, const GameObject& self, const Rigidbody* body);
  const StartPose* StartOf(const GameObject& o) const;

  std::vector<StartPose> starts_;
  std::vector<RaycastHit> hits_;  // kept to spare an allocation per lift
};

}  // namespace hush
