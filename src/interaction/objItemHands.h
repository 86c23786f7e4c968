#pragma once
// An item carried visibly in the hand. Its action hands it to the player's Hand, which moves it
// from where it lay into the hand slot. Dropped, it is thrown forward with a spin, falls under
// physics, gets its floating icon back, calls the ghost to where it lands and rides along
// when it lands in an open drawer. Used for an unlock, it may be used up.

#include <vector>

#include "interaction/UsableItem.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "roles/GhostHearingRole.h"
#include "roles/HandItemRole.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Animator;
class Collider;
class Hand;
class Interactable;
class Interactable_Audio;
class MeshRenderer;
class Rigidbody;
class SpriteRenderer;

class objItemHands : public UsableItem, public InteractableActionRole, public HandItemRole {
  HUSH_COMPONENT(objItemHands, UsableItem)
 public:
  static void Reflect(TypeBuilder<objItemHands>& t);

  /// Local position and Euler angles (degrees) in the hand slot.
  Vec3 HandPosition_{0, 0, 0}, HandRotation_{0, 0, 0};
  /// Presentation pose: position _HandPosition + (0, 0, 0.1) + this, Euler angles _GrabRotation.
  Vec3 GrabPosition_{0, 0, 0}, GrabRotation_{0, 0, 0};
  /// Seconds of a move into the hand or between poses.
  float lerpTime_ = 0.5f;
  /// Overlaps of the held item with solid scene colliders.
  int CollisionCount_ = 0;
  /// The item rides on a drawer.
  bool OnPlatform = false;
  /// Drawer riding is watched (off while held).
  bool CheckPlatform_ = true;
  /// A move is running.
  bool _isLerping = false;
  /// A fade is running.
  bool _isFading = false;
  /// Dropped and not yet landed: the ghost is called when it does.
  bool awaitingLanding_ = false;
  /// Parent to return to when dropped or destroyed.
  Ref<GameObject> originalParent_;
  Ref<Rigidbody> Rigidbody_;
  Ref<MeshRenderer> Renderer_;
  Ref<Animator> Animator_;
  Ref<Interactable> Interactable_;
  Ref<Interactable_Audio> IntAudio_;
  Ref<Hand> hand_;

  /// Hands the item to the player's hand.
  void Action() override;
  /// Taken by the hand: kinematic, triggers, no icon, moving to the hand pose.
  void Pickup();
  /// Leaves the hand: thrown along the view; `sfx` plays the drop sound.
  void Drop(bool sfx);
  /// Moves to the presentation pose; ExitGrab returns after 0.9 s.
  void Grab();
  void ExitGrab();
  /// The held item overlaps solid scene geometry.
  bool IsColliding() const { return CollisionCount_ > 0; }
  /// A move is running.
  bool IsBusy() const { return _isLerping; }
  void SetAlpha(float aValue);
  void FadeIn();
  void FadeOut();
  // HandItemRole
  void Hide() override;
  void Show() override;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

 private:
  void LerpToPosition(const Vec3& position, const Vec3& euler, float seconds);
  void StartMove(const Vec3& position, const Vec3& euler, float seconds);
  void PlayUse() override;
  void DestroyUsed() override;
  void FadeTo(float alpha);
  void CallGhost();
  static bool CountsAsSolid(const Collider& other);
  Routine DelayedMove(float wait);
  Routine DestroyRoutine();
  Routine LandingRoutine();

  std::vector<Ref<Collider>> Colliders_;
  std::vector<Ref<MeshRenderer>> Renderers_;
  std::vector<Ref<MeshRenderer>> fadeRenderers_;  // _Renderer alone: what the fade writes
  RoleRef<GhostHearingRole> ghost_;
  Ref<GameObject> platform_;  // the drawer part it rides on
  RoutineHandle FadeRoutine_, LerpLatencyRoutine_, MoveRoutine_, landing_;
};

}  // namespace hush
