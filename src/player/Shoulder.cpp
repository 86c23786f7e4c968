/*
 * Turns an arm towards the camera's pitch and yaw in Update and moves it to the camera's position
 * in LateUpdate. Start finds the camera if none was set and derives both follow factors from
 * `speed`; Update then picks one by `locked`. Without a camera the arm stays as it is.
 */
#include "player/Shoulder.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {
namespace {

// Interpolates from `a` towards `b` the short way round, degrees; t clamped to 0..1.
float LerpAngle(float a, float b, float t) {
  // fmod keeps the sign, so d lies between -360 and 360 and one correction is enough: from 350 to
  // 10 gives -340, then 20, and t = 0.5 returns 360, unwrapped.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return a + d * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void Shoulder::Reflect(TypeBuilder<Shoulder>& t) {
  t.Field("speed", &Shoulder::speed)
      .Field("origspeed", &Shoulder::origspeed)
      .Field("lockspeed", &Shoulder::lockspeed)
      .Field("lerpTime", &Shoulder::lerpTime)
      .Field("currentLerpTime", &Shoulder::currentLerpTime)
      .Field("locked", &Shoulder::locked)
      .Field("_LockedEulX", &Shoulder::LockedEulX_)
      .Field("_Camera", &Shoulder::Camera_);
  t.Method("LockArm", &Shoulder::LockArm).Method("UnlockArm", &Shoulder::UnlockArm);
}

void Shoulder::Start() {
  if (!Camera_) Camera_ = engine().FindWithTag("MainCamera");
  origspeed = speed;
  lockspeed = speed / 6.0f;
}

void Shoulder::Update() {
  const GameObject* cam = Camera_.get();
  if (!cam) return;
  const Vec3 view = cam->transform().eulerAngles();
  if (view.x < 15.0f) LockedEulX_ = view.x;
  const float targetPitch = locked ? LockedEulX_ : view.x;
  speed = locked ? lockspeed : origspeed;
  currentLerpTime = std::min(currentLerpTime + engine().clock().deltaTime(), lerpTime);
  // With the defaults the ramp ends after 1 s; a locked arm then closes 0.15 of the remaining
  // angle per Update, 3 of 20 degrees.
  const float t = lerpTime > 0 ? currentLerpTime / lerpTime * speed : 1.0f;
  const Vec3 arm = transform().eulerAngles();
  transform().SetEulerAngles(
      Vec3(LerpAngle(arm.x, targetPitch, t), LerpAngle(arm.y, view.y, t), 0));
}

void Shoulder::LateUpdate() {
  if (const GameObject* cam = Camera_.get()) transform().SetPosition(cam->transform().position());
}

}  // namespace hush
