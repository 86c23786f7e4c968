/*
 * Adds up finger movement between frames and turns it into yaw on one object and pitch on another.
 * The pointer handlers only fill pending_; Update takes it over as frameDelta_, which delta()
 * reports until the next Update.
 */
#include "platform/ui/TouchPad.h"

#include <algorithm>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"

namespace hush {

void TouchPad::Reflect(TypeBuilder<TouchPad>& t) {
  t.Field("horizontalTarget", &TouchPad::horizontalTarget)
      .Field("verticalTarget", &TouchPad::verticalTarget)
      .Field("xTouchSensitivity", &TouchPad::xTouchSensitivity)
      .Field("yTouchSensitivity", &TouchPad::yTouchSensitivity)
      .Field("minPitch", &TouchPad::minPitch)
      .Field("maxPitch", &TouchPad::maxPitch);
}

void TouchPad::OnPointerDown(const Vec2& p) {
  // Without this the first drag would count the jump from the previous touch.
  last_ = p;
}

void TouchPad::OnPointerDrag(const Vec2& p) {
  if (!interactable) return;
  pending_ += p - last_;
  last_ = p;
}

void TouchPad::OnPointerUp(const Vec2& p, bool) {
  OnPointerDrag(p);
}

void TouchPad::Update() {
  frameDelta_ = pending_;
  pending_ = Vec2(0, 0);
  if (frameDelta_ == Vec2(0, 0)) return;
  if (GameObject* h = horizontalTarget.get()) {
    Vec3 e = h->transform().localEulerAngles();
    e.y += frameDelta_.x * xTouchSensitivity;
    h->transform().SetLocalEulerAngles(e);
  }
  if (GameObject* v = verticalTarget.get()) {
    Vec3 e = v->transform().localEulerAngles();
    // Brings angles above 180 to negative ones: 350 becomes -10, where the clamp below would
    // otherwise cut it to maxPitch.
    float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
    // Dragging up looks up, which is a negative (upward) pitch.
    pitch = std::clamp(pitch - frameDelta_.y * yTouchSensitivity, minPitch, maxPitch);
    e.x = pitch;
    v->transform().SetLocalEulerAngles(e);
  }
}

}  // namespace hush
