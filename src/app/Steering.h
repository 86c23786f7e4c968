#pragma once
// The headless runner's "walkTo" lines: a player steered frame by frame along the navigation
// mesh to a point or an object, through the same keys and mouse axes a person uses, and
// optionally acting on the object once it is in focus. Walks run one after another: each
// starts at its time or when the one before it has ended, whichever is later. The same
// decisions can reach the game through a virtual game controller's sticks and buttons, or
// through fingers on the touch controls, instead.

#include <algorithm>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/TouchSteering.h"
#include "platform/base/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/scene/Object.h"

namespace hush {

class Engine;
class GameObject;
class Interactions;
class objDoor;
class VRMovement;

/// One checked walk of an --input file.
struct WalkOrder {
  /// Earliest start, seconds of run time.
  double t = 0;
  /// Line of the input file, for messages.
  int line = 0;
  /// Object path to walk to; empty when `point` is the goal.
  std::string path;
  Vec3 point{0};
  /// Press the action key once the object (or the point) is in focus.
  bool act = false;
  /// Hold the run key on the way.
  bool run = false;
  /// The walk has arrived within this many units (horizontally) of the goal; limit 0.1..50.
  float within = 0.5f;
  /// Seconds after its start at which an unfinished walk gives up (logged); limit 1..3600.
  float timeout = 120;
};

/// Reads a walkTo line (already known to hold "t"); false with `error` naming the field that
/// is unknown or out of range.
bool ParseWalkOrder(const nlohmann::json& line, WalkOrder& out, std::string& error);

class Steering {
 public:
  /// What the walks' input goes through: the Controls record's keys and the mouse axes, the
  /// virtual game controller of the runner's pad lines (left stick, right stick, south, east),
  /// or touches on the standard mode's on-screen stick, look pad and buttons.
  enum class Output { Keys, Pad, Touch };
  explicit Steering(Output output = Output::Keys) : output_(output) {}
  /// Queues a walk; walks run in the order queued.
  void Add(const WalkOrder& w) { orders_.push_back(w); }
  /// Walks not yet ended.
  size_t pending() const { return orders_.size() - next_; }
  /// Decides this frame's input from the world as it is now and injects it (it is seen in
  /// the frame that follows). False with `error` when a walk cannot be carried out at all.
  bool Update(Engine& engine, double runTime, std::string& error);

 private:
  enum class Phase { Waiting, Walking, Aiming, Done };
  // Pad buttons, as the runner's pad lines number them.
  static constexpr int kPadSouth = 0, kPadEast = 1;
  // What acting on a target changes, to tell whether a press took.
  struct TargetState {
    bool present = false, tracked = false, open = false, locked = false;
    Vec3 at{0};
    bool operator==(const TargetState& o) const {
      return present == o.present && open == o.open && locked == o.locked &&
             glm::length(at - o.at) < 0.01f;
    }
  };
  static bool IsOpen(const GameObject& o);
  static TargetState Snapshot(const GameObject* o);

  bool Decide(Engine& engine, double runTime, std::string& error);
  // Pad output: the sticks and buttons for what is held and turned now.
  void SetPad(Engine& engine);
  // Touch output: the fingers for what is held and turned now.
  void SetTouch(Engine& engine);
  bool Resolve(Engine& engine, const WalkOrder& w, double runTime, std::string& error);
  void Finish(Engine& engine);
  void Hold(Engine& engine, KeyCode key, bool down);
  bool IsHeld(KeyCode key) const {
    return std::find(held_.begin(), held_.end(), key) != held_.end();
  }
  // Turns the view towards `dir` (world) with the mouse axes or the right stick; returns the
  // yaw error, degrees.
  float Turn(Engine& engine, const GameObject& camera, const Vec3& dir, bool pitch);
  bool InFocus() const;
  // Something other than the target lies on the line from `eye` to `at`.
  bool Hidden(Engine& engine, const Vec3& eye, const Vec3& at) const;
  // The same object has been in focus for a few frames without the view turning.
  bool Steady() const;
  // Presses the action key or the south button (seen in the next frame).
  void Press(Engine& engine);
  Vec3 Goal() const;
  // One frame of walking along the mesh to `goal` (keys and mouse); true once within `within`.
  bool StepTowards(Engine& engine, const Vec3& pos, const Vec3& goal, float within, bool run,
                   double runTime);
  // Whether she is awake and near enough to be seen or heard; her feet in `at`.
  bool Threatened(Engine& engine, const Vec3& pos, const Vec3& eye, Vec3& at);
  // A point to fall back to: back along the way the player came, away from her.
  bool Retreat(const Vec3& pos, const Vec3& ghost, Vec3& out) const;
  void Remember(const Vec3& pos);

  // The player's control mode, read each frame (HeadSteering.cpp): phone VR walks by looking
  // down and acts by gaze or a tap; the headset walks on the touchpad, acts with the trigger
  // and snaps round by the touchpad's edges.
  void FollowControlMode();
  // Gaze and screen tap walk where the view looks down; every VR mode turns by the head (the
  // mouse on the simulated runtime), the pad's sticks only walk there.
  bool PhoneVR() const { return mode_ == 2 || mode_ == 3; }
  bool HeadTurns() const { return mode_ >= 2; }
  // The pitch the view keeps while walking on, degrees up (0 outside phone VR).
  float WalkPitch() const;
  // Phone VR walks where the view looks: a sidestep is a walk turned aside, degrees (0
  // outside phone VR, and while aiming).
  float SideYaw(bool aiming) const;
  // Where the view aims at the target: its middle, or in phone VR (which walks on towards what
  // it looks at) the near face of its collider, which the view meets first.
  Vec3 AimFrom(const Vec3& eye, const Vec3& goal) const;
  // A phone VR step back (turned round) is under way.
  bool WalksBack() const;
  // Acts in the VR modes' own way; false outside them.
  bool PressVR(Engine& engine);
  // Seconds gaze takes to act on what the view rests on (0 in the other modes).
  double DwellSeconds() const;
  // A headset snap turn towards a yaw error this large; true while one is under way.
  bool SnapTurn(Engine& engine, float yawError);

  int mode_ = -1;
  double snapUntil_ = 0, now_ = 0, dwellUntil_ = 0;
  // The player covered ground lately; where it stood at the last look.
  bool moving_ = false;
  Vec3 lastAt_{0};
  double movedAt_ = 0, kickSince_ = 0;
  float kickPitch_ = 0;
  Ref<VRMovement> gazeWalk_;
  Output output_;
  // The pad is plugged in; the south button (or the touch action button) is down for a press
  // and goes up next frame.
  bool padAttached_ = false, padActDown_ = false;
  TouchSteering touch_;
  // Turn was called this frame.
  bool turned_ = false;
  std::vector<WalkOrder> orders_;
  size_t next_ = 0;
  Phase phase_ = Phase::Waiting;
  double startedAt_ = 0;
  Ref<GameObject> player_, camera_, target_;
  Ref<Interactions> interactions_;
  NavMeshPath path_;
  // Degrees the view turns per unit of "Mouse X" / "Mouse Y" (or per frame of the right stick
  // pushed fully), learnt from what the view did: it depends on the player's sensitivity,
  // invert-Y and the control mode.
  float yawPerUnit_ = 2.0f, pitchPerUnit_ = 2.0f;
  float lastYaw_ = 0, lastPitch_ = 0, sentX_ = 0, sentY_ = 0;
  int unanswered_ = 0;
  // Keys held by the walk, released when it ends.
  KeyCode forward_ = KeyCode::W, act_ = KeyCode::E, run_ = KeyCode::LeftShift, left_ = KeyCode::A,
          right_ = KeyCode::D, back_ = KeyCode::S;
  std::vector<KeyCode> held_;
  KeyCode side_ = KeyCode::A;
  // Progress checks: where the player was at the last check, and the sidestep under way.
  Vec3 checkPos_{0};
  double checkAt_ = 0, sideUntil_ = 0, pauseUntil_ = 0, aimSince_ = 0, pressedAt_ = 0;
  int stuck_ = 0;
  bool pressed_ = false;
  TargetState before_;
  // What is in focus, and for how many frames in a row with the view still.
  Ref<GameObject> focusOn_;
  int focusFrames_ = 0;
  // Wariness of her, as a person watching and listening: the way walked so far (oldest first,
  // a point every trail step), and whether the walk is falling back until she is gone.
  Ref<GameObject> ghost_;
  std::vector<Vec3> trail_;
  Vec3 retreatTo_{0};
  double calmSince_ = 0;
  bool fleeing_ = false, ahead_ = false;
  uint32_t wallMask_ = 0;
  // What the view's focus ray hits (the interaction controller's layers).
  uint32_t sightMask_ = 0;
  // A door standing open across the way, shut at pushAt_ (after a step back) to reopen it.
  Ref<objDoor> pushDoor_;
  double pushAt_ = 0;
};

}  // namespace hush
