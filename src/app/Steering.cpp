#include "app/Steering.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include "enemies/Ghost.h"
#include "interaction/Interactable.h"
#include "interaction/Interactions.h"
#include "interaction/objDoor.h"
#include "interaction/objDrawer.h"
#include "interaction/objItemHands.h"
#include "interaction/objItemInventory.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "player/ControlPreferences.h"

// The walk only ever presses keys and moves the mouse, or pushes a game controller's sticks
// and buttons: the controls, the motor and the interaction controller do the rest, exactly as
// for a person at the keyboard or with a pad.

namespace hush {
namespace {

// A target object's path is looked up for this long before the walk is refused.
constexpr double kResolveSeconds = 30.0;
// Corners nearer than this are passed.
constexpr float kCornerReach = 0.35f;
// The view is within this many degrees of the heading before the player walks on.
constexpr float kWalkCone = 35.0f;
// Progress is checked this often; less movement than kStuckDistance counts as stuck.
constexpr double kCheckSeconds = 1.0;
constexpr float kStuckDistance = 0.15f;
// Seconds of aiming after which the walk creeps closer, and after which it gives up.
constexpr double kCreepAfter = 1.0, kAimGiveUp = 6.0;
// Frames the same object stays in focus, with the view still, before the walk acts on it.
constexpr int kSteadyFrames = 3;
// Seconds the walk stays after acting.
constexpr double kSettleSeconds = 0.4;
// Steepest look up or down at a target that the walk accepts, degrees.
constexpr float kSteepest = 75.0f;
// She is heard this close whatever is between, and watched for in sight this close, units.
constexpr float kHearDistance = 4.0f, kWaryDistance = 11.0f;
// Seconds without her in sight or earshot before the walk goes on.
constexpr double kCalmSeconds = 3.0;
// The way walked: a point every kTrailStep units, at most kTrailLength of them; a jump longer
// than kTeleport (a respawn) starts it afresh. A fall back goes at least kRetreatStep units.
constexpr float kTrailStep = 0.75f, kTeleport = 3.0f, kRetreatStep = 5.0f;
constexpr size_t kTrailLength = 400;

// The object at `path` below `from` ("A/B/C"), trying every child of a name where the name
// repeats: generated rooms share their template's name.
GameObject* FindBelow(const GameObject& from, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  for (GameObject* c : from.children()) {
    if (c->name() != name) continue;
    if (slash == std::string_view::npos) return c->activeInHierarchy() ? c : nullptr;
    if (GameObject* found = FindBelow(*c, path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// An object by path like the engine's lookup, which takes the first of equal names only.
GameObject* FindAnyPath(Engine& engine, std::string_view path) {
  if (GameObject* o = engine.FindPath(path)) return o;
  const size_t second = path.find('/', 1);
  if (path.empty() || path[0] != '/' || second == std::string_view::npos) return nullptr;
  const GameObject* root = engine.FindPath(path.substr(0, second));
  return root ? FindBelow(*root, path.substr(second + 1)) : nullptr;
}

float Flat(const Vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float Degrees(float radians) {
  return radians * 57.29578f;
}

// The point to aim at: the middle of the object's collider when it has one.
Vec3 AimPoint(const GameObject& o) {
  if (const Collider* c = o.GetComponentInChildren<Collider>()) return c->bounds().center;
  return o.transform().position();
}

// Degrees per axis unit before anything is learnt; frames of turning without the view
// following before that rate is taken again; most axis units sent in one frame.
constexpr float kUsualTurn = 2.0f, kMostUnits = 90.0f;
// Most canvas units the look finger drags in one frame (a quick swipe).
constexpr float kMostTouchUnits = 40.0f;
constexpr int kUnansweredFrames = 30;
// A stick reads as still below the game controller's dead zone (0.19): the least push sent.
constexpr float kPadLeast = 0.25f;

// Learns degrees per axis unit from the turn the last input produced; ignores frames in
// which the view did not follow (controls off, a teleport, the cursor not yet captured).
void Learn(float moved, float sent, float& perUnit) {
  if (std::fabs(sent) < 0.01f) return;
  const float seen = moved / sent;
  if (std::fabs(seen) < 0.05f || std::fabs(seen) > 100.0f) return;
  perUnit = 0.5f * perUnit + 0.5f * seen;
}

bool ReadNumber(const nlohmann::json& line, const char* name, float min, float max, float& out,
                std::string& error) {
  auto v = line.find(name);
  if (v == line.end()) return true;
  if (!v->is_number() || !(v->get<double>() >= min && v->get<double>() <= max)) {
    error = fmt::format("\"{}\" must be a number in {}..{}", name, min, max);
    return false;
  }
  out = v->get<float>();
  return true;
}

bool ReadFlag(const nlohmann::json& line, const char* name, bool& out, std::string& error) {
  auto v = line.find(name);
  if (v == line.end()) return true;
  if (!v->is_boolean()) {
    error = fmt::format("\"{}\" must be true or false", name);
    return false;
  }
  out = v->get<bool>();
  return true;
}

}  // namespace

bool ParseWalkOrder(const nlohmann::json& line, WalkOrder& out, std::string& error) {
  for (auto it = line.begin(); it != line.end(); ++it) {
    const std::string& k = it.key();
    if (k != "t" && k != "walkTo" && k != "act" && k != "run" && k != "within" && k != "timeout") {
      error =
          "unknown field \"" + k + "\" (a walkTo line has t, walkTo, act, run, within, timeout)";
      return false;
    }
  }
  const nlohmann::json& to = line["walkTo"];
  if (to.is_string() && !to.get<std::string>().empty()) {
    out.path = to.get<std::string>();
  } else if (to.is_array() && to.size() == 3 &&
             std::all_of(to.begin(), to.end(), [](const nlohmann::json& c) {
               return c.is_number() && std::fabs(c.get<double>()) <= 1e6;
             })) {
    out.point = Vec3(to[0].get<float>(), to[1].get<float>(), to[2].get<float>());
  } else {
    error = "\"walkTo\" must be an object path or a point [x, y, z] (each within 1000000)";
    return false;
  }
  return ReadFlag(line, "act", out.act, error) && ReadFlag(line, "run", out.run, error) &&
         ReadNumber(line, "within", 0.1f, 50.0f, out.within, error) &&
         ReadNumber(line, "timeout", 1.0f, 3600.0f, out.timeout, error);
}

void Steering::Hold(Engine& engine, KeyCode key, bool down) {
  if (key == KeyCode::None) return;  // a mode without the control (the headset cannot run)
  auto at = std::find(held_.begin(), held_.end(), key);
  if ((at != held_.end()) == down) return;
  if (down) {
    held_.push_back(key);
  } else {
    held_.erase(at);
  }
  // The pad's sticks follow what is held once the frame's decisions are made (SetPad).
  if (output_ == Output::Keys) engine.System<InputSystem>().InjectKey(key, down);
}

void Steering::SetPad(Engine& engine) {
  InputSystem& in = engine.System<InputSystem>();
  auto both = [this](KeyCode plus, KeyCode minus) {
    return (IsHeld(plus) ? 1.0f : 0.0f) - (IsHeld(minus) ? 1.0f : 0.0f);
  };
  // SDL's stick y grows downwards: forward and looking up are negative.
  in.SetVirtualGamepadAxis(0, both(right_, left_));
  in.SetVirtualGamepadAxis(1, -both(forward_, back_));
  in.SetVirtualGamepadAxis(2, HeadTurns() ? 0.0f : sentX_);
  in.SetVirtualGamepadAxis(3, HeadTurns() ? 0.0f : -sentY_);
  in.SetVirtualGamepadButton(kPadSouth, padActDown_);
  in.SetVirtualGamepadButton(kPadEast, IsHeld(run_));
}

void Steering::SetTouch(Engine& engine) {
  GameObject* player = player_.get();
  if (!player) return;
  auto both = [this](KeyCode plus, KeyCode minus) {
    return (IsHeld(plus) ? 1.0f : 0.0f) - (IsHeld(minus) ? 1.0f : 0.0f);
  };
  TouchSteering::Wish wish;
  wish.stick = Vec2(both(right_, left_), both(forward_, back_));
  wish.look = Vec2(sentX_, sentY_);
  wish.act = padActDown_;
  wish.run = IsHeld(run_);
  touch_.Apply(engine, *player, wish);
}

bool Steering::Resolve(Engine& engine, const WalkOrder& w, double runTime, std::string& error) {
  if (!player_) {
    player_ = engine.FindWithTag("Playr");
    if (!player_) return true;
    // Loading the level may take long: the walk's clocks start once there is a player.
    startedAt_ = checkAt_ = runTime;
    const SaveTypeControls& keys = engine.System<ControlPreferences>().Get();
    forward_ = static_cast<KeyCode>(keys.Forward_);
    act_ = static_cast<KeyCode>(keys.Act_);
    run_ = static_cast<KeyCode>(keys.Run_);
    left_ = static_cast<KeyCode>(keys.Left_);
    right_ = static_cast<KeyCode>(keys.Right_);
    back_ = static_cast<KeyCode>(keys.Back_);
  }
  if (!camera_) {
    if (Camera* c = player_->GetComponentInChildren<Camera>()) camera_ = &c->gameObject();
  }
  if (!interactions_) interactions_ = player_->GetComponentInChildren<Interactions>();
  if (!sightMask_)
    sightMask_ = engine.System<PhysicsWorld>().LayerMask(
        {"Default", "Enemies", "Tool", "Ignore Player", "NoBake"});
  if (!w.path.empty() && !target_) {
    target_ = FindAnyPath(engine, w.path);
    if (!target_ && runTime - startedAt_ > kResolveSeconds) {
      error = "line " + std::to_string(w.line) + ": walkTo: no active object at " + w.path;
      return false;
    }
  }
  return true;
}

Vec3 Steering::Goal() const {
  const WalkOrder& w = orders_[next_];
  if (w.path.empty()) return w.point;
  return AimPoint(*target_);
}

bool Steering::Hidden(Engine& engine, const Vec3& eye, const Vec3& at) const {
  const Vec3 ray = at - eye;
  const float length = glm::length(ray);
  RaycastHit hit;
  if (length < 1e-3f ||
      !engine.System<PhysicsWorld>().Raycast(eye, ray / length, hit, length, sightMask_))
    return false;
  const GameObject* o = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
  const GameObject* t = target_.get();
  // Only what the focus takes counts as the target: a cabinet's body does not.
  const bool target = o && t && (o == t || o->IsChildOf(*t)) && o->CompareTag("Interactable");
  return !target && hit.distance < length - 0.05f;
}

bool Steering::Steady() const {
  return focusFrames_ >= kSteadyFrames;
}

bool Steering::IsOpen(const GameObject& o) {
  if (const objDoor* d = o.GetComponent<objDoor>()) return d->doorStatus != 0 || d->moving;
  if (const objDrawer* d = o.GetComponent<objDrawer>()) return d->State_ || d->Moving_;
  return false;
}

Steering::TargetState Steering::Snapshot(const GameObject* o) {
  TargetState s;
  if (!o || !o->activeInHierarchy()) return s;
  s.present = true;
  s.at = o->transform().position();
  const objDoor* door = o->GetComponent<objDoor>();
  const objDrawer* drawer = o->GetComponent<objDrawer>();
  s.tracked =
      door || drawer || o->GetComponent<objItemHands>() || o->GetComponent<objItemInventory>();
  s.open = IsOpen(*o);
  if (const Interactable* i = o->GetComponent<Interactable>()) s.locked = i->locked;
  return s;
}

bool Steering::InFocus() const {
  const Interactions* i = interactions_.get();
  if (!i) return false;
  const GameObject* f = i->lastRecognized.get();
  if (!f) return false;
  const GameObject* t = target_.get();
  if (!t) return i->lRI_.get() != nullptr;
  // A part of the target counts (a drawer's front), a thing holding it does not (the drawer
  // a key lies in).
  return f == t || f->IsChildOf(*t);
}

float Steering::Turn(Engine& engine, const GameObject& camera, const Vec3& dir, bool pitch) {
  InputSystem& in = engine.System<InputSystem>();
  const Vec3 f = camera.transform().forward();
  const float yaw = Degrees(std::atan2(f.x, f.z));
  const float up = Degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
  const float turned = DeltaAngle(lastYaw_, yaw);
  Learn(turned, sentX_, yawPerUnit_);
  Learn(up - lastPitch_, sentY_, pitchPerUnit_);
  // A view that has not followed for a second while turning (a rate learnt from a turn the
  // game made, as a respawn faces the player somewhere) starts again from the usual rate.
  unanswered_ = std::fabs(sentX_) > 0.01f && std::fabs(turned) < 0.01f ? unanswered_ + 1 : 0;
  if (unanswered_ > kUnansweredFrames) {
    yawPerUnit_ = pitchPerUnit_ = kUsualTurn;
    unanswered_ = 0;
  }
  lastYaw_ = yaw;
  lastPitch_ = up;

  const float yawError = DeltaAngle(yaw, Degrees(std::atan2(dir.x, dir.z)) + SideYaw(pitch));
  const float pitchError =
      (pitch && !WalksBack() ? Degrees(std::atan2(dir.y, Flat(dir))) : WalkPitch()) - up;
  if (SnapTurn(engine, yawError)) {
    sentX_ = sentY_ = 0;
    turned_ = true;
    return yawError;
  }
  // Half the error each frame, at most 45 degrees: quick, and it settles without overshoot. A
  // stick turns at most a rate and not at all inside its dead zone: an error smaller than the
  // least push would overshoot is left.
  const bool pad = output_ == Output::Pad && !HeadTurns();
  const bool touch = output_ == Output::Touch && !HeadTurns();
  auto units = [pad, touch](float error, float perUnit) {
    const float least = pad ? std::max(0.3f, 0.6f * kPadLeast * std::fabs(perUnit)) : 0.3f;
    if (std::fabs(error) < least) return 0.0f;
    const float most = pad ? 1.0f : touch ? kMostTouchUnits : kMostUnits;
    const float u = std::clamp(std::clamp(error * 0.5f, -45.0f, 45.0f) / perUnit, -most, most);
    return pad && std::fabs(u) < kPadLeast ? std::copysign(kPadLeast, u) : u;
  };
  sentX_ = units(yawError, yawPerUnit_);
  sentY_ = units(pitchError, pitchPerUnit_);
  turned_ = true;
  // The stick is pushed by SetPad and the look pad dragged by SetTouch; neither needs a
  // captured cursor.
  if ((sentX_ == 0 && sentY_ == 0) || pad || touch) return yawError;
  if (!in.cursorLocked()) {
    // The mouse looks only once the window has it: a click in the middle of the view, where
    // a person clicks, captures it.
    const DisplaySettings& d = engine.System<DisplaySettings>();
    in.InjectMousePosition(Vec2(static_cast<float>(d.width()), static_cast<float>(d.height())) *
                           0.5f);
    in.InjectMouseButton(0, true);
    in.InjectMouseButton(0, false, 1);
    sentX_ = sentY_ = 0;
    return yawError;
  }
  if (sentX_ != 0) in.InjectAxis("Mouse X", sentX_);
  if (sentY_ != 0) in.InjectAxis("Mouse Y", sentY_);
  return yawError;
}

void Steering::Press(Engine& engine) {
  if (PressVR(engine)) {
  } else if (output_ != Output::Keys) {
    padActDown_ = true;  // up again in the next frame's SetPad or SetTouch
  } else {
    InputSystem& in = engine.System<InputSystem>();
    in.InjectKey(act_, true);
    in.InjectKey(act_, false);
  }
  sentX_ = sentY_ = 0;
  focusFrames_ = 0;
}

void Steering::Finish(Engine& engine) {
  while (!held_.empty()) Hold(engine, held_.back(), false);
  ++next_;
  phase_ = Phase::Waiting;
  target_ = nullptr;
  stuck_ = 0;
  pressed_ = false;
  sentX_ = sentY_ = 0;
}

bool Steering::Update(Engine& engine, double runTime, std::string& error) {
  if (output_ == Output::Keys || orders_.empty()) return Decide(engine, runTime, error);
  if (output_ == Output::Touch) {
    padActDown_ = false;
    turned_ = false;
    const bool ok = Decide(engine, runTime, error);
    if (!turned_) sentX_ = sentY_ = 0;
    SetTouch(engine);
    return ok;
  }
  // Until the first walk starts the pad is the input lines' own (a menu answered with it).
  if (next_ == 0 && phase_ == Phase::Waiting && runTime + 1e-9 < orders_[0].t) return true;
  if (!padAttached_) {
    if (!engine.System<InputSystem>().AttachVirtualGamepad(error)) {
      error = "--steer-with pad: " + error;
      return false;
    }
    padAttached_ = true;
  }
  // A stick stays where it was left, unlike the mouse: a frame without a turn lets go of it.
  padActDown_ = false;
  turned_ = false;
  const bool ok = Decide(engine, runTime, error);
  if (!turned_) sentX_ = sentY_ = 0;
  SetPad(engine);
  return ok;
}

bool Steering::Decide(Engine& engine, double runTime, std::string& error) {
  if (next_ >= orders_.size()) return true;
  const WalkOrder& w = orders_[next_];
  if (phase_ == Phase::Waiting) {
    if (runTime + 1e-9 < w.t) return true;
    phase_ = Phase::Walking;
    startedAt_ = checkAt_ = runTime;
    sideUntil_ = pauseUntil_ = 0;
  }
  if (!Resolve(engine, w, runTime, error)) return false;
  now_ = runTime;
  FollowControlMode();
  // Gaze acts on what the view rests on: still until it has.
  if (runTime < dwellUntil_) return true;
  if (runTime - startedAt_ > w.timeout) {
    log::Warning("walkTo (input line {}): gave up after {:.0f} s", w.line, w.timeout);
    Finish(engine);
    return true;
  }
  GameObject* player = player_.get();
  GameObject* camera = camera_.get();
  if (!player || !camera || (!w.path.empty() && !target_)) return true;
  const Interactions* seen = interactions_.get();
  GameObject* focus = seen ? seen->lastRecognized.get() : nullptr;
  focusFrames_ = focus && focus == focusOn_.get() && sentX_ == 0 && sentY_ == 0 ? focusFrames_ + 1
                 : focus                                                        ? 1
                                                                                : 0;
  focusOn_ = focus;

  const Vec3 pos = player->transform().position();
  const Vec3 goal = Goal();
  // She is near: fall back along the way the player came while she is ahead, run on while she
  // is behind, and go on with the walk once she has been out of sight and earshot for a while.
  Vec3 ghostAt(0);
  const bool threat = Threatened(engine, pos, camera->transform().position(), ghostAt);
  if (threat) {
    if (!fleeing_) {
      fleeing_ = true;
      const Vec3 toHer = ghostAt - pos;
      const Vec3 toGoal = goal - pos;
      ahead_ = toHer.x * toGoal.x + toHer.z * toGoal.z > 0 || Flat(toGoal) < Flat(toHer);
      // Cornered (no way back that leads away from her): keep still rather than meet her.
      if (ahead_ && !Retreat(pos, ghostAt, retreatTo_)) retreatTo_ = pos;
      if (ahead_) {
        log::Info("walkTo (input line {}): she is ahead; falling back", w.line);
        if (phase_ == Phase::Aiming && !pressed_) phase_ = Phase::Walking;
      }
    }
    calmSince_ = runTime;
  } else if (fleeing_ && runTime - calmSince_ >= kCalmSeconds) {
    fleeing_ = false;
    startedAt_ = checkAt_ = runTime;
  }
  if (fleeing_) {
    if (ahead_) {
      if (StepTowards(engine, pos, retreatTo_, 0.6f, true, runTime) && threat)
        Retreat(pos, ghostAt, retreatTo_);
      startedAt_ = runTime;  // the walk's own clock waits while the player hides
      return true;
    }
  } else {
    Remember(pos);
  }
  if (phase_ == Phase::Aiming) {
    // A moment for what the action started (a drawer sliding out, an item flying to the belt).
    if (pressed_) {
      if (runTime < pressedAt_ + kSettleSeconds + DwellSeconds()) return true;
      // A door, drawer or item that did not move: the press was lost (the focus moved on in
      // the frame it was seen); aim and press again while there is time.
      const TargetState now = Snapshot(target_.get());
      if (now.tracked && now == before_ && runTime - aimSince_ < kAimGiveUp) {
        log::Info("walkTo (input line {}): nothing happened; again", w.line);
        pressed_ = false;
        return true;
      }
      Finish(engine);
      return true;
    }
    // Acting opens a door or drawer; one already open is left so (the walk never shuts it).
    if (!w.path.empty() && IsOpen(*target_)) {
      log::Info("walkTo (input line {}): {} is open already", w.line, w.path);
      Finish(engine);
      return true;
    }
    // In focus: stand still and act once the view has rested on it, or the press may be seen
    // after the view has moved on (with nothing in focus it drops what the hand holds).
    if (InFocus()) {
      while (!held_.empty()) Hold(engine, held_.back(), false);
      sentX_ = sentY_ = 0;
      if (!Steady()) return true;
      log::Info("walkTo (input line {}): acting on {}", w.line,
                interactions_->lastRecognized->path());
      Press(engine);
      pressed_ = true;
      pressedAt_ = runTime;
      before_ = Snapshot(target_.get());
      return true;
    }
    const Vec3 eye = camera->transform().position();
    const float yawError = Turn(engine, *camera, AimFrom(eye, goal) - eye, true);
    const double aiming = runTime - aimSince_;
    const Vec3 toGoal = goal - eye;
    // Too close to look at it (the view's pitch is limited), or something else in the line of
    // sight (a cabinet's top over its drawer): a step back for a flatter view. Out of reach:
    // a step closer.
    const bool steep = std::fabs(Degrees(std::atan2(toGoal.y, Flat(toGoal)))) > kSteepest;
    const bool hidden = aiming > kCreepAfter && Hidden(engine, eye, goal) && Flat(toGoal) < 2.0f;
    Hold(engine, back_, steep || hidden);
    Hold(engine, forward_,
         !steep && !hidden && aiming > kCreepAfter && std::fabs(yawError) < kWalkCone &&
             Flat(goal - pos) > 0.3f);
    if (aiming > kAimGiveUp) {
      log::Warning("walkTo (input line {}): {} did not come into focus", w.line,
                   w.path.empty() ? "nothing" : w.path);
      Finish(engine);
    }
    return true;
  }

  // Phone VR stops walking at whatever comes into focus: the target in focus is as near as it
  // gets.
  const bool stopped = PhoneVR() && w.act && InFocus();
  if (!stopped && !StepTowards(engine, pos, goal, w.within, w.run || fleeing_, runTime))
    return true;
  log::Info("walkTo (input line {}): arrived at {:.1f} s", w.line, runTime);
  if (!w.act) {
    Finish(engine);
    return true;
  }
  phase_ = Phase::Aiming;
  aimSince_ = runTime;
  return true;
}

bool Steering::StepTowards(Engine& engine, const Vec3& pos, const Vec3& goal, float within,
                           bool run, double runTime) {
  GameObject* camera = camera_.get();
  // Walking: towards the next corner of a path on the mesh, or straight on without one.
  Vec3 aim = goal;
  bool pathEnds = false;
  NavigationSystem& nav = engine.System<NavigationSystem>();
  if (nav.hasMesh()) {
    NavMeshHit onMesh;
    const Vec3 end = nav.SamplePosition(goal, onMesh, 2.5f, -1) ? onMesh.position : goal;
    // From the feet: the body's middle stands as high as a desk's top, whose mesh would be
    // taken for the one she stands on.
    Vec3 feet = pos;
    if (const Collider* body = player_ ? player_->GetComponent<Collider>() : nullptr)
      feet.y = body->bounds().min().y;
    if (nav.CalculatePath(feet, end, -1, path_) && !path_.corners().empty()) {
      const auto& corners = path_.corners();
      aim = corners.back();
      for (const Vec3& c : corners) {
        if (Flat(c - pos) > kCornerReach) {
          aim = c;
          break;
        }
      }
      pathEnds = path_.status() == NavMeshPathStatus::PathComplete &&
                 Flat(corners.back() - pos) <= kCornerReach;
    }
  }
  if (Flat(goal - pos) <= within || pathEnds) {
    Hold(engine, forward_, false);
    Hold(engine, run_, false);
    Hold(engine, side_, false);
    return true;
  }
  const Interactions* i = interactions_.get();
  const GameObject* focus = i ? i->lastRecognized.get() : nullptr;
  const objDoor* door = focus ? focus->GetComponentInParent<objDoor>() : nullptr;
  if (door && door->doorStatus == 0 && !door->moving && runTime >= pauseUntil_ + kCheckSeconds) {
    // A closed door across the way: stop until the view rests on it, open it, as a person
    // would, and step back out of its swing (a door stops while someone leans on it).
    Hold(engine, forward_, false);
    sentX_ = sentY_ = 0;
    if (!Steady()) return false;
    Press(engine);
    Hold(engine, side_, false);
    side_ = back_;
    // Phone VR has no step back: turning round for one would lose the door.
    Hold(engine, side_, !PhoneVR());
    sideUntil_ = runTime + 0.3;
    pauseUntil_ = runTime + 0.8;
    return false;
  }
  if (pushDoor_ && runTime >= pushAt_) {
    // Shutting the door that stands across the way once the view rests on it (it is opened
    // again above, away from the player); not for long.
    const bool onIt = door == pushDoor_.get() && pushDoor_->doorStatus != 0;
    if (onIt && runTime < pushAt_ + 1.0) {
      Hold(engine, forward_, false);
      sentX_ = sentY_ = 0;
      if (!Steady()) return false;
      Press(engine);
      pauseUntil_ = runTime;
    }
    if (onIt || runTime >= pushAt_ + 1.0) pushDoor_ = nullptr;
  }
  const float yawError = Turn(engine, *camera, aim - pos, false);
  Hold(engine, forward_, std::fabs(yawError) < kWalkCone && runTime >= pauseUntil_);
  Hold(engine, run_, run);

  if (runTime - checkAt_ >= kCheckSeconds) {
    const bool stuck = IsHeld(forward_) && Flat(pos - checkPos_) < kStuckDistance;
    checkPos_ = pos;
    checkAt_ = runTime;
    if (stuck) {
      // A corner, a piece of furniture or a door open against the player: a sidestep,
      // alternating sides.
      ++stuck_;
      // Still stuck with an open door in view: it stands across the way. Shut it; once shut it
      // is opened again above, away from the player, as a person pushes it the other way. A
      // door still swinging against the player gets the same step back to finish its swing.
      objDoor* open = focus ? focus->GetComponentInParent<objDoor>() : nullptr;
      if (open && PhoneVR() && open->doorStatus != 0 && !open->moving && stuck_ < 4) {
        // Phone VR stops at whatever is in focus: the edge of an open door beside the way holds
        // the walk where a body would brush past it. A turn away from the door, and on.
        const Collider* leaf = open->GetComponent<Collider>();
        const Vec3 toDoor = (leaf ? leaf->bounds().center : open->transform().position()) - pos;
        const Vec3 heading = aim - pos;
        Hold(engine, side_, false);
        side_ = toDoor.x * heading.z - toDoor.z * heading.x > 0 ? left_ : right_;
        Hold(engine, side_, true);
        sideUntil_ = runTime + 1.0;
        return false;
      }
      if (open && (open->doorStatus != 0 || open->moving) && stuck_ >= 2) {
        // A door does not move while it is leant on: a step back first.
        Hold(engine, side_, false);
        Hold(engine, forward_, false);
        side_ = back_;
        // In phone VR the step back is a turn round and a walk away, which takes longer.
        Hold(engine, side_, true);
        const double stepBack = PhoneVR() ? 1.6 : 0.7;
        sideUntil_ = runTime + stepBack - 0.1;
        pauseUntil_ = runTime + stepBack;
        pushDoor_ = open;
        pushAt_ = runTime + stepBack;
        return false;
      }
      Hold(engine, side_, false);
      side_ = stuck_ % 2 ? left_ : right_;
      Hold(engine, side_, true);
      sideUntil_ = runTime + 0.5;
    }
  }
  if (IsHeld(side_) && runTime >= sideUntil_) Hold(engine, side_, false);
  return false;
}

bool Steering::Threatened(Engine& engine, const Vec3& pos, const Vec3& eye, Vec3& at) {
  if (!ghost_) ghost_ = engine.FindWithTag("Ghost");
  const GameObject* g = ghost_.get();
  const Ghost* her = g ? g->GetComponent<Ghost>() : nullptr;
  if (!her || !her->alive) return false;
  at = g->transform().position();
  const float d = Flat(at - pos);
  if (d < kHearDistance) return true;
  if (d > kWaryDistance) return false;
  // In sight: nothing of the house (walls, doors) between the player's eye and her head.
  if (!wallMask_) wallMask_ = engine.System<PhysicsWorld>().LayerMask({"Default"});
  const Vec3 head = at + Vec3(0, 1.6f, 0);
  const Vec3 ray = head - eye;
  const float length = glm::length(ray);
  RaycastHit hit;
  return length < 1e-3f ||
         !engine.System<PhysicsWorld>().Raycast(eye, ray / length, hit, length, wallMask_);
}

bool Steering::Retreat(const Vec3& pos, const Vec3& ghost, Vec3& out) const {
  const float mine = Flat(pos - ghost);
  for (size_t i = trail_.size(); i-- > 0;) {
    const Vec3& p = trail_[i];
    if (Flat(p - pos) >= kRetreatStep && Flat(p - ghost) > mine) {
      out = p;
      return true;
    }
  }
  return false;
}

void Steering::Remember(const Vec3& pos) {
  if (!trail_.empty() && Flat(pos - trail_.back()) > kTeleport) trail_.clear();
  if (!trail_.empty() && Flat(pos - trail_.back()) < kTrailStep) return;
  if (trail_.size() >= kTrailLength) trail_.erase(trail_.begin());
  trail_.push_back(pos);
}

}  // namespace hush
