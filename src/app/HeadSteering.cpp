#include <cmath>

#include "app/Steering.h"
#include "interaction/Interactions.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "player/VRMovement.h"

// The walks in the VR modes, through what a person has there: on the simulated runtime the
// mouse is the head, so turning is the same; phone VR walks while the view looks down (15 to
// 70 degrees, running past 35) and acts by resting the view on a thing or by a tap; the
// headset walks on the touchpad (W A S D), acts with the trigger (F) and turns round by
// clicking the touchpad's edges (Q / E).

namespace hush {
namespace {

// Control modes, as the interaction controller numbers them.
constexpr int kGaze = 2, kTap = 3, kHeadset = 5;
// Downward look while walking and while running, degrees: well inside each band.
constexpr float kWalkLook = 24.0f, kRunLook = 45.0f, kPastThings = 64.0f;
// A headset turn further off than this is made by snapping (45 degrees a click); the view is
// left to settle for a moment after each.
constexpr float kSnapBeyond = 70.0f;
constexpr double kSnapSettle = 0.25;
// Ground covered, units, and seconds: less than kStill in kStillFor is standing.
constexpr float kStill = 0.03f;
constexpr double kStillFor = 1.0;
// Seconds in one band without going before the other is tried.
constexpr double kKickFor = 1.5;
// The view stays this much longer than the dwell, seconds.
constexpr double kDwellMargin = 0.15;
// How far from the near face towards the middle the phone VR view aims (0..1).
constexpr float kIntoFace = 0.3f;
// How far a phone VR sidestep turns the walk aside, degrees.
constexpr float kAside = 50.0f;

}  // namespace

void Steering::FollowControlMode() {
  if (GameObject* p = player_.get()) {
    const Vec3 at = p->transform().position();
    if (glm::length(Vec3(at.x - lastAt_.x, 0, at.z - lastAt_.z)) > kStill) {
      movedAt_ = now_;
      lastAt_ = at;
    }
    moving_ = now_ - movedAt_ < kStillFor;
    if (!gazeWalk_) gazeWalk_ = p->GetComponent<VRMovement>();
    // Standing, the walk has no speed until the view crosses into the other band (walking
    // and running, either side of 35 degrees) than the one it was in: that band is kept
    // until the player goes, or each crossing back would start again from nothing.
    // A crossing that came while something held the walk leaves it without speed again: a
    // while in the band without going, and the other band is tried.
    if (moving_) {
      kickPitch_ = 0;
    } else if (kickPitch_ == 0 || now_ - kickSince_ > kKickFor) {
      const VRMovement* m = gazeWalk_.get();
      kickPitch_ = m && !m->Walkmode_ ? -kWalkLook : -kRunLook;
      kickSince_ = now_;
    }
  }
  const Interactions* i = interactions_.get();
  const int mode = i ? i->InputMode : -1;
  if (mode == mode_) return;
  mode_ = mode;
  if (mode_ == kHeadset) {
    // The simulated controller's keys, whatever the keyboard's own bindings are. Clicking the
    // touchpad's middle (the headset's run) would stop the walk, so it never runs; its edges
    // turn rather than step aside, so it never sidesteps.
    forward_ = KeyCode::W;
    back_ = KeyCode::S;
    left_ = right_ = KeyCode::None;
    act_ = KeyCode::F;
    run_ = KeyCode::None;
  }
}

float Steering::WalkPitch() const {
  if (!PhoneVR() || !(IsHeld(forward_) || IsHeld(back_))) return 0.0f;
  // Something other than the goal in focus stops a gaze walk (and gaze would act on it): the
  // view drops to the floor just ahead, still walking.
  const Interactions* i = interactions_.get();
  const GameObject* f = i ? i->lastRecognized.get() : nullptr;
  const GameObject* t = target_.get();
  if (f && !(t && (f == t || f->IsChildOf(*t)))) return -kPastThings;
  if (!moving_ && kickPitch_ != 0) return kickPitch_;
  return IsHeld(run_) ? -kRunLook : -kWalkLook;
}

Vec3 Steering::AimFrom(const Vec3& eye, const Vec3& goal) const {
  const GameObject* t = target_.get();
  const Collider* c = t ? t->GetComponentInChildren<Collider>() : nullptr;
  if (!PhoneVR() || !c) return goal;
  const Bounds b = c->bounds();
  const Vec3 nearest = glm::clamp(eye, b.min(), b.max());
  return glm::mix(nearest, b.center, kIntoFace);
}

bool Steering::WalksBack() const {
  return PhoneVR() && IsHeld(back_);
}

float Steering::SideYaw(bool aiming) const {
  if (!PhoneVR()) return 0.0f;
  // There is no walking backwards: turned round, a step away.
  if (IsHeld(back_)) return 180.0f;
  if (aiming) return 0.0f;
  if (IsHeld(left_)) return -kAside;
  if (IsHeld(right_)) return kAside;
  return 0.0f;
}

bool Steering::PressVR(Engine& engine) {
  if (mode_ == kGaze) {
    // Resting the view acts: it is held where it is for the dwell.
    dwellUntil_ = now_ + DwellSeconds() + kDwellMargin;
    return true;
  }
  if (mode_ == kTap) {
    InputSystem& in = engine.System<InputSystem>();
    in.InjectMouseButton(0, true);
    in.InjectMouseButton(0, false, 1);
    return true;
  }
  return false;
}

double Steering::DwellSeconds() const {
  const Interactions* i = interactions_.get();
  return mode_ == kGaze && i ? i->VRAutoclickTime : 0.0;
}

bool Steering::SnapTurn(Engine& engine, float yawError) {
  if (mode_ != kHeadset) return false;
  if (now_ < snapUntil_) return true;
  if (std::fabs(yawError) < kSnapBeyond) return false;
  InputSystem& in = engine.System<InputSystem>();
  const KeyCode edge = yawError > 0 ? KeyCode::E : KeyCode::Q;
  log::Info("walkTo: snap turn {}", yawError > 0 ? "right" : "left");
  in.InjectKey(edge, true);
  in.InjectKey(edge, false);
  snapUntil_ = now_ + kSnapSettle;
  return true;
}

}  // namespace hush
