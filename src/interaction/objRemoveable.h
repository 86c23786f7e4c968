#pragma once
// An object knocked down: it falls and vanishes after 1.5 s.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Collider;
class Rigidbody;

class objRemoveable : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objRemoveable, Behaviour)
 public:
  static void Reflect(TypeBuilder<objRemoveable>& t);

  /// Seconds from the knock to the object switching off.
  static constexpr float kVanishAfter = 1.5f;

  /// The object's own collider and rigid body.
  Ref<Collider> myCol;
  Ref<Rigidbody> myRB;

  /// Lets the object fall and switches it off after 1.5 s.
  void Action() override;

  void Awake() override;

 private:
  Routine Vanish();
};

}  // namespace hush
