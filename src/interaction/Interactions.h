#pragma once
// The interaction controller in the player's camera rig. Every frame it casts one ray from
// the centre of the view, decides what is in focus (an interactable within reach or an enemy
// within 15 units), sets the reticle and the touch buttons, and acts on the focus when the
// control mode's action input comes. It also runs the three special views: inspecting a small
// object before the eyes (watching), a fixed camera, and the headset pause menu.
//
// Layout: the controller's object sits at the camera's pose, below the camera; the reticle
// (with its sprite) and the underline text below it; "WatchArm" -> "WatchSlot" beside it.

#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/GazeWalkRole.h"
#include "roles/HandItemRole.h"
#include "roles/InteractionsRole.h"
#include "roles/TouchControlsRole.h"
#include "roles/UnderlineRole.h"
#include "roles/VignetteRole.h"

namespace hush {

class Camera;
class Hand;
class Inventory;
struct ViewRay;
class InputSystem;
class Interactable;
class Management;
class PhysicsWorld;
class Player;
class Reticle;
class ReticleSprite;
class VrRuntime;

class Interactions : public Behaviour, public InteractionsRole {
  HUSH_COMPONENT(Interactions, Behaviour)
 public:
  static void Reflect(TypeBuilder<Interactions>& t);

  /// The main camera: source of the focus ray.
  Ref<Camera> cam;
  /// Greatest distance at which an interactable is in focus, units (VR modes add 0.45).
  float interactionDistance_ = 1.85f;
  /// Greatest distance at which an enemy is in focus, units.
  float enemyDistance_ = 15.0f;
  /// Seconds of steady focus before the gaze auto-click fires.
  float VRAutoclickTime = 1.3f;
  /// Divisor of the auto-click wait; times 1e6 while the headset pause menu is open.
  float speed = 1.0f;
  /// Layer mask of the focus ray now in use.
  int UseLM = 0;
  /// The normal mask: "Default", "Enemies", "Tool", "Ignore Player", "NoBake".
  int FullLM_ = 0;
  /// Control mode 0..5.
  int InputMode = 0;
  /// Action key of control modes 0 and 4.
  KeyCode btnFire1 = KeyCode::None;
  /// Edge detector of control mode 4.
  bool Fire1Down_ = false;
  /// The settings' useVR.
  bool VRMode = false;
  /// Set (for good) in the first frame run in control mode 2.
  bool VRAutoClick = false;
  /// The running auto-click.
  RoutineHandle CRAutoClick;
  /// The object in focus, or none.
  Ref<GameObject> lastRecognized;
  /// How far along the focus ray the enemy in focus was last seen, units.
  float focusDistance_ = 0.0f;
  /// The interactable in focus, or none.
  Ref<Interactable> lRI_;
  /// The action input may act on the interactable in focus.
  bool actionAllowed_ = false;
  /// An object is being inspected.
  bool Watching_ = false;
  /// Point before the eyes an inspected object moves to.
  Ref<GameObject> WatchSlot_;
  /// The object inspected or returning to its place.
  Ref<GameObject> carriedObject;
  /// Its parent, local position and rotation before inspection.
  Ref<GameObject> WatchOriginalParent_;
  Vec3 origPickPos{0, 0, 0};
  Quat origPickRot{1, 0, 0, 0};
  /// Colour of its first renderer before inspection.
  Color OriginalPickupObjectColor_{1, 1, 1, 1};
  /// The inspected object may be put back (false for its first 0.7 s).
  bool LookObjDropable_ = false;
  /// The inspected object turns slowly.
  bool rotateOnPickup = false;
  /// The running put-back.
  RoutineHandle DropLookObjectRoutine_;
  /// The fixed camera is on.
  bool fixedCam = false;
  /// Local position of the camera's parent before the fixed camera.
  Vec3 HeadPosition_{0, 0, 0};
  Ref<Player> Player_;
  Ref<Hand> Hand_;
  Ref<Inventory> Inventory_;
  Ref<Management> Management_;
  RoleRef<TouchControlsRole> TouchControls_;
  Ref<Reticle> Reticle_;
  Ref<ReticleSprite> ReticleSprite_;
  RoleRef<UnderlineRole> myUnderline;
  RoleRef<GazeWalkRole> myAutoWalk;
  RoleRef<VignetteRole> PP_;
  /// A hand item hidden by the fixed camera; set by the scene if at all.
  RoleRef<HandItemRole> objItemHands_;

  /// Acts on the focus (the control mode's action input, the auto-click, the touch button).
  void Action() override;
  /// Whether something is in focus.
  bool IsObjectInFocus() const;
  /// Inspects `trans` before the eyes; `rotate`: it turns slowly meanwhile.
  void LookAtObject(GameObject* trans, bool rotate);
  /// Moves the view to `next` (and turns it round) until FixedCamOff.
  void FixedCam(GameObject* next);
  void FixedCamOff();
  /// The headset pause menu opens (time scale 1e-6) and closes.
  void ModForPauseEnter();
  void ModForPauseExit();
  /// The player's controls off (the interface stays) and on.
  void DisableMovement();
  void EnableMovement();
  /// Puts "WatchSlot" back before the camera.
  void ResetWatchSlotPosition();

  // InteractionsRole
  int inputMode() const override { return InputMode; }
  void SetInputMode(int mode) override { InputMode = mode; }
  float interactionDistance() const override { return interactionDistance_; }
  void SetInteractionDistance(float d) override { interactionDistance_ = d; }
  void SetActionKey(int keyCode) override { btnFire1 = static_cast<KeyCode>(keyCode); }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Recognize(GameObject* trans);
  void Recognition(Interactable& interactable);
  void Deselect();
  bool CheckInvAndHandsForItem(const std::string& item);
  Routine AutoClick(bool fastMode, bool deselect);
  void HoldGazeWalking();
  void ReticleNegative();
  void ReticlePositive(bool showHand);
  void ReticleEnemy(bool showHand);
  void ReticleIdle();
  bool ActionInput();
  void DropLookObject();
  Routine DropLookObjectRoutine();
  Routine Delay();

  GameObject* ItemInside(GameObject& target, const ViewRay& ray);

  RaycastHit hit_;
  std::vector<RaycastHit> hits_;
  PhysicsWorld* physics_ = nullptr;
  InputSystem* input_ = nullptr;
  bool triggerWasDown_ = false;
};

}  // namespace hush
