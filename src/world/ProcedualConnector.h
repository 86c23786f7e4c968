#pragma once
// A trigger volume inside a corridor wall's opening that covers the place the next piece would
// take; it counts the foreign colliders inside it, so the generator can tell a free opening
// from a blocked one by reading a counter instead of testing geometry.

#include <cstdint>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class ProcedualConnector : public Behaviour {
  HUSH_COMPONENT(ProcedualConnector, Behaviour)
 public:
  static void Reflect(TypeBuilder<ProcedualConnector>& t);

  /// Foreign colliders inside the volume now (enters minus exits).
  int32_t Collisions_ = 0;
  /// True: the place of a room; false: the place of a corridor.
  bool RoomConnector_ = false;

  /// Something is in the way.
  bool CollisionCheck() const { return Collisions_ > 0; }

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  /// Parts of the connector's own wall (same grandparent) never block it.
  bool Ignored(const Collider& other) const;
};

}  // namespace hush
