#pragma once
// What makes an object something the player can act on: its name under the reticle, its
// floating icon, the touch-button icon, the locking rules (locked; unlocked by an item from
// the inventory or the hand; unlocked at a stage) and the action components beside it, run
// in the order of ActionOrder.h when the player acts.

#include <string>
#include <vector>

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"
#include "roles/HandItemRole.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class AudioSource;
class Collider;
class Hand;
class InteractionIcon;
class Inventory;
class Interactable_Animation;
class Interactable_Audio;
class Interactable_UnlockRemove;
class Management;
class MeshRenderer;

class Interactable : public Behaviour {
  HUSH_COMPONENT(Interactable, Behaviour)
 public:
  static void Reflect(TypeBuilder<Interactable>& t);

  /// Touch action button icon while in focus: 2 grab, 3 crouch, 4 stand, other: the hand.
  int IconNumber_ = 1;
  /// Offset of the floating icon from the centre of the collider's bounds.
  Vec3 IconPosition_{0, 0, 0};
  /// Acts when the player's body (a collider tagged "AvCollider") touches its trigger.
  bool interactOnCollision = false;
  /// Text under the reticle; empty: the object's name.
  std::string Name_;
  /// "Unlock " + name, set at creation.
  std::string UnlockText_;
  /// Refuses to act.
  bool locked = false;
  /// Set at creation: itemName is not empty.
  bool dependOnItem = false;
  /// Name of the item object that unlocks it (compared exactly).
  std::string itemName;
  /// The unlocking item is destroyed rather than only used.
  bool UseUpItem_ = false;
  /// Set at creation: stageNumber > 0.
  bool dependOnStage = false;
  /// Stage at which it unlocks; 0: none.
  int stageNumber = 0;
  /// Unlocking clears the dependencies for good; false: it acts exactly once.
  bool PermanentUnlock_ = true;
  /// Acted once without _PermanentUnlock: never acts again.
  bool _used = false;
  /// After acting, fades out and is destroyed.
  bool DestroyAfter_ = false;
  /// Template of the floating icon; none: no icon.
  TemplateRef IconTemplate_;
  /// Picture of the icon's sprite ("generated:icon_key"); empty keeps the template's.
  std::string IconSprite_;
  /// Scene-bound callbacks, run on every interaction.
  CallbackList actionEvent;
  /// Container of the floating icons (child "InteractableIcons" of the object tagged "Objects").
  Ref<GameObject> IntIcons_;
  /// The object's audio source (added when missing).
  Ref<AudioSource> audioSource_;
  /// The game manager.
  Ref<Management> management_;
  /// A fade is running.
  bool _isFading = false;
  /// The player's body is inside the trigger (contact objects).
  bool avCollision = false;
  /// The object's collider, or its first child's.
  Ref<Collider> Collider_;
  /// The generated floating icon.
  Ref<InteractionIcon> Icon_;
  /// The object tagged "Playr".
  Ref<GameObject> Player_;

  /// The player acts: applies the locking rules and, when they allow, Interact.
  void Action();
  /// Lights the floating icon up (in focus).
  void ReticleFocus();
  /// Dims it again.
  void ReticleDeFocus();
  /// (Re)creates the floating icon; `startup` places it by _IconPosition, else 0.3 above.
  void GenerateIcon(bool startup);
  /// Destroys the floating icon.
  void DestroyIcon();
  /// Destroys the icon and the whole object.
  void Destroy();
  /// The object is inspected before the eyes (it has an objWatchable).
  bool watchable() const { return watchable_; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDestroy() override;

 private:
  struct ActionEntry {
    RoleRef<InteractableActionRole> action;
    int row;
  };
  void Interact();
  void CollectActions();
  bool ItemCheck();
  Routine DestroyRoutine();
  Routine FadeToAlpha(float aValue, float aTime);

  std::vector<Ref<Interactable_Audio>> audios_;
  std::vector<Ref<Interactable_Animation>> animations_;
  std::vector<Ref<Interactable_UnlockRemove>> unlockRemoves_;
  std::vector<ActionEntry> actions_;  // sorted by row
  std::vector<Ref<MeshRenderer>> renderers_;
  Ref<Inventory> inventory_;
  Ref<Hand> hand_;
  RoleRef<HandItemRole> handItem_;  // this object is carried in the hand
  bool watchable_ = false;
};

}  // namespace hush
