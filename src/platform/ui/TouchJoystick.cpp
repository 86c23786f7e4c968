/*
 * Turns the finger's offset from the rect's centre into an axis and a handle position. Drags only
 * store the axis; Update sends it once per frame, so a finger at rest still reports.
 */
#include "platform/ui/TouchJoystick.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ValueEventCodec.h"

namespace hush {

void TouchJoystick::Reflect(TypeBuilder<TouchJoystick>& t) {
  t.Field("movementRange", &TouchJoystick::movementRange)
      .Field("handle", &TouchJoystick::handle)
      .Field("onMove", &TouchJoystick::onMove);
}

void TouchJoystick::OnPointerDrag(const Vec2& p) {
  const RectTransform* r = GetComponent<RectTransform>();
  if (!r || !interactable) return;
  const float range = movementRange > 0 ? movementRange : 1.0f;
  Vec2 offset = p - r->rectCenter();
  const float len = glm::length(offset);
  // With range 60, an offset of (90, 120) is 150 long and becomes (36, 48), an axis of (0.6, 0.8).
  if (len > range) offset *= range / len;
  axis_ = offset / range;
  if (RectTransform* h = handle.get()) h->anchoredPosition = offset;
}

void TouchJoystick::Update() {
  if (held()) onMove.Invoke(Vec3(axis_, 0.0f));
}

void TouchJoystick::OnPointerUp(const Vec2&, bool) {
  axis_ = Vec2(0, 0);
  if (RectTransform* h = handle.get()) h->anchoredPosition = Vec2(0, 0);
}

void TouchJoystick::OnDisable() {
  OnPointerUp(Vec2(0), false);
}

}  // namespace hush
