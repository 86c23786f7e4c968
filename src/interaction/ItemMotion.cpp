/*
 * Moves and fades items frame by frame. MoveItemLocal and FadeItemAlpha are routines that do one
 * step per frame and signal through the caller's busy flag, set on their first step and cleared
 * only at their normal end. They hold references and spans, not copies, so the transform, the
 * clock, the renderer lists and the flag must outlive them.
 */
#include "interaction/ItemMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace hush {

Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(a), lb = glm::length(b);
  // A zero length has no direction to divide out, hence the linear blend.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vec3 da = a / la, db = b / lb;
  const float d = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(d);
  if (angle > 3.1415f) return a + (b - a) * t;
  Vec3 dir;
  // The sine of a tiny angle is near zero and must not be the divisor below, so nearly parallel
  // directions blend linearly.
  if (angle < 1e-4f) {
    dir = glm::normalize(da + (db - da) * t);
  } else {
    // With a = (2,0,0), b = (0,4,0) and t = 0.5 the angle is 90 degrees, the direction (0.707,
    // 0.707, 0) and the length 3, giving about (2.12, 2.12, 0).
    dir = (da * std::sin((1 - t) * angle) + db * std::sin(t * angle)) / std::sin(angle);
  }
  return dir * (la + (lb - la) * t);
}

Routine MoveItemLocal(Transform& tr, Vec3 position, Vec3 euler, Vec3 scale, float seconds,
                      const Clock& clock, bool& busy) {
  busy = true;
  const Vec3 startPos = tr.localPosition();
  const Vec3 startScale = tr.localScale();
  const Quat startRot = QuatFromEuler(tr.localEulerAngles());
  const Quat endRot = QuatFromEuler(euler);
  float elapsed = 0;
  // The first pass writes the start pose; a duration of zero or less skips the loop and sets the
  // target at once.
  while (elapsed < seconds) {
    const float f = elapsed / seconds;
    tr.SetLocalPosition(startPos + (position - startPos) * f);
    tr.SetLocalScale(startScale + (scale - startScale) * f);
    // Linear quaternion blend along the shorter arc, as the engines' Lerp does.
    const Quat to = glm::dot(startRot, endRot) < 0 ? -endRot : endRot;
    tr.SetLocalRotation(glm::normalize(startRot * (1 - f) + to * f));
    co_await NextFrame();
    elapsed += clock.fixedDeltaTime();
  }
  tr.SetLocalPosition(position);
  tr.SetLocalRotation(endRot);
  tr.SetLocalScale(scale);
  busy = false;
}

void SetItemAlpha(std::span<const Ref<MeshRenderer>> meshes,
                  std::span<const Ref<SpriteRenderer>> sprites, float alpha) {
  for (const Ref<MeshRenderer>& ref : meshes) {
    if (MeshRenderer* r = ref.get()) r->material.color.w = alpha;
  }
  for (const Ref<SpriteRenderer>& ref : sprites) {
    if (SpriteRenderer* s = ref.get()) s->color.w = alpha;
  }
}

Routine FadeItemAlpha(std::span<const Ref<MeshRenderer>> meshes,
                      std::span<const Ref<SpriteRenderer>> sprites, float target, float seconds,
                      const Clock& clock, bool& busy) {
  busy = true;
  float alpha = 1.0f;
  if (!meshes.empty() && meshes.front()) {
    alpha = meshes.front()->material.color.w;
  } else if (!sprites.empty() && sprites.front()) {
    alpha = sprites.front()->color.w;
  }
  float t = 0;
  // t is held at 1 rather than ending the fade short of its value: a fade that stopped early
  // would leave the item half seen and its removal waiting for good.
  while (true) {
    // Each step covers the fraction t of what is still left, and t itself grows, so the fade
    // speeds up; at t = 1 the alpha lands on the target, which guarantees the exit below.
    alpha += (target - alpha) * t;
    SetItemAlpha(meshes, sprites, alpha);
    if (std::abs(alpha - target) <= 0.01f) {
      SetItemAlpha(meshes, sprites, target);
      busy = false;
      co_return;
    }
    co_await NextFrame();
    t = std::min(1.0f, t + clock.deltaTime() / seconds);
  }
}

}  // namespace hush
