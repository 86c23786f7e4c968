#pragma once
// A spot where an inventory item is placed: the item leaves the belt, settles at the spot's
// pose and stays there; the spot can no longer be acted on.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Interactable;
class MeshRenderer;
class objItemInventory;

class objItemPlacement : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objItemPlacement, Behaviour)
 public:
  static void Reflect(TypeBuilder<objItemPlacement>& t);

  /// Pose of the placed item, local to the spot (Euler angles in degrees).
  Vec3 placePosition{0, 0, 0}, placeRotation{0, 0, 0};
  /// Speed of the placing move, units per second.
  float lerpSpeed = 1.7f;
  /// The inventory item that belongs here (set in the scene).
  Ref<GameObject> item;
  Ref<objItemInventory> _objItem;
  Ref<MeshRenderer> _renderer;
  /// The spot's own interactable.
  Ref<Interactable> _interact;
  bool _isLerping = false;
  Vec3 _startPosition{0, 0, 0}, _endPosition{0, 0, 0};
  Vec3 _startRotation{0, 0, 0}, _endRotation{0, 0, 0};
  float _timeStartedLerping = 0;
  float timeTakenDuringLerp = 1;

  /// Takes the item off the belt and starts moving it onto the spot.
  void Action() override;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace hush
