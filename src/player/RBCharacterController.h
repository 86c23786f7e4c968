#pragma once
// The character motor: turns a two-axis movement input into motion of the player's capsule
// relative to where the camera looks, capped at the current speed, with a pull down, an
// optional pinned height, and rides on platforms tagged "PlayerPlatform". On the ground the
// pull holds the capsule down; off it the player falls like a body, gathering speed up to a
// terminal speed, and a fall with no ground below brings them back to the last ground they
// stood on.

#include <vector>

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class CharacterController;

class RBCharacterController : public Behaviour {
  HUSH_COMPONENT(RBCharacterController, Behaviour)
 public:
  static void Reflect(TypeBuilder<RBCharacterController>& t);

  /// The motor follows its input; off, it holds still.
  bool active = false;
  /// Speed per unit of input, units per second.
  float _acceleration = 5.0f;
  /// Walking speed cap, units per second.
  float _maxSpeed = 2.9f;
  /// Added to the walking cap for running.
  float _addMaxSpeedRun = 0.7f;
  /// Walk and run caps, taken at creation.
  float _walkSpeed = 2.9f, _runSpeed = 3.6f;
  /// The current speed cap, units per second.
  float _actMaxSpeed = 2.9f;
  /// Radius of the ground probe sphere, units.
  float GroundDistance = 0.2f;
  /// Layer mask of what counts as ground (bit n = layer n).
  int Ground = 1;
  /// Last input: x sideways (right positive), y forward; z unused.
  Vec3 MoveInput_{0, 0, 0};
  /// On the ground: the probe found some, the capsule stood on something after its last move,
  /// or the height is pinned.
  bool _isGrounded = true;
  /// World point of the ground probe, 0.1 above the capsule's bottom (follows the player).
  Vec3 GroundCheckPosition_{0, 0, 0};
  /// The pull down: 0 when the height is pinned; otherwise its size is the fastest the player
  /// ever falls, units per second (the terminal speed caps it further).
  float Gravity_ = -200.0f;
  /// Fastest fall, units per second; limit: > 0. A falling body's air drag stops it near here.
  float terminalSpeed = 50.0f;
  /// A player this far below the last ground they stood on, with no ground under them, is out
  /// of the level and goes back to that ground; units, limit: > 0.
  float outOfLevelDrop = 20.0f;
  /// Speed of the fall in progress, units per second (0 on the ground).
  float fallSpeed_ = 0.0f;
  /// Where the player last stood with the capsule's middle over solid, still ground (the
  /// place they came into the level at, before that).
  Vec3 LastGround_{0, 0, 0};
  /// Riding a platform.
  bool _onPlatform = false;
  /// Halve sideways speed and divide backward speed by 3 (gamepad and headset modes).
  bool _dampXMovement = false;
  /// Pin the height to _OrigY.
  bool StaticY_ = false;
  /// The pinned height: taken at creation when pinned then, else when the pin starts.
  float OrigY_ = 0.0f;
  /// The running speed fade.
  RoutineHandle FadeSpeedRoutine;

  /// Stores the input for the next frame.
  void Move(Vec3 NewInput_) { MoveInput_ = NewInput_; }
  /// Cancels a speed fade and sets the cap.
  void SetSpeed(float NewSpeed);
  void WalkSpeed() { SetSpeed(_walkSpeed); }
  void RunSpeed() { SetSpeed(_runSpeed); }
  /// Fades the cap to the walk (`walkSpeed`) or run speed over `aTime` seconds.
  void FadeToSpeed(bool walkSpeed, float aTime);
  void Enable() { active = true; }
  void Disable() { active = false; }
  /// Puts the player back where they last stood on solid ground and ends the fall.
  void ReturnToLastGround();
  /// The horizontal velocity the last move asked for, units per second (zero while inactive);
  /// what the capsule got may be far less when something blocks it.
  const Vec3& wantedVelocity() const { return wantedVelocity_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

 private:
  float Fall(float dt);
  Routine FadeSpeed(float target, float aTime);
  Ref<CharacterController> cc_;
  Vec3 wantedVelocity_{0, 0, 0};
  bool pinned_ = false;      // OrigY_ holds the height of the pin in force
  bool standsFirm_ = false;  // the last move set the capsule's middle down on solid ground
  std::vector<Collider*> probe_;
  Ref<GameObject> camera_;
  int64_t nextCameraSearch_ = 0;
};

}  // namespace hush
