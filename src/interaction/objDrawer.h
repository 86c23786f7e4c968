#pragma once
// A sliding drawer: its first child slides `_OpenDistance` out and back on each action, and
// stops where it is when it bumps into the player. Its state is not saved.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class AudioSource;
class Interactable;

class objDrawer : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objDrawer, Behaviour)
 public:
  static void Reflect(TypeBuilder<objDrawer>& t);

  /// Open (true) or closed; the drawer starts in this state.
  bool State_ = false;
  /// How far the drawer slides out, units.
  float OpenDistance_ = 0.6f;
  /// Interpolation factor per second of the slide.
  float speed = 7.0f;
  /// Two variants each; a missing chosen one is silence.
  ClipRef doorOpenSound, doorOpenSound2, doorCloseSound, doorCloseSound2;
  Ref<AudioSource> audSource;
  /// A slide is in progress.
  bool Moving_ = false;
  /// The first child: the part that slides.
  Ref<GameObject> DrawerModel_;
  /// Local positions of the model when open and closed (closed is zero).
  Vec3 OpenPosition_{0, 0, 0}, ClosedPosition_{0, 0, 0};

  /// Toggles; ignored while sliding.
  void Action() override;
  /// Sets the sibling Interactable's `locked`.
  void LockDrawer();
  void UnlockDrawer();

  void Awake() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  void PlaySound(bool open);
  Routine MoveDrawer(Vec3 next);
  bool WouldMeetPlayer(const Vec3& worldStep) const;

  RoutineHandle MoveRoutine_;
  Ref<Interactable> interactable_;
  Ref<GameObject> player_;
};

}  // namespace hush
