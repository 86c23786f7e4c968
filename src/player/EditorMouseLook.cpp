/*
 * Turns mouse movement into yaw on an ancestor object and pitch on the camera itself. Start picks
 * the object to turn and copies the sensitivity and inversion, so preferences changed later do not
 * reach a component that has already started.
 */
#include "player/EditorMouseLook.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/ControlPreferences.h"

namespace hush {

void EditorMouseLook::Reflect(TypeBuilder<EditorMouseLook>& t) {
  t.Field("degreesPerUnit", &EditorMouseLook::degreesPerUnit)
      .Field("maxPitch", &EditorMouseLook::maxPitch);
}

void EditorMouseLook::Start() {
  // Camera -> Eyes -> Head -> Body; a bare camera turns itself.
  GameObject* o = &gameObject();
  // The climb stops early when there are fewer than three ancestors, and the topmost one is then
  // turned.
  for (int i = 0; i < 3 && o->parent(); ++i) o = o->parent();
  body_ = o == &gameObject() ? nullptr : o;
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  sensitivity_ = c.MouseSensitivity_;
  invertY_ = c.InvertY_;
}

void EditorMouseLook::Update() {
  InputSystem& in = engine().System<InputSystem>();
  if (in.GetMouseButtonDown(0) && !in.cursorLocked()) in.SetCursorLocked(true);
  const float k = degreesPerUnit * sensitivity_;
  const float dx = in.GetAxisRaw("Mouse X") * k;
  float dy = in.GetAxisRaw("Mouse Y") * k;
  if (invertY_) dy = -dy;
  if (dx == 0 && dy == 0) return;
  if (GameObject* body = body_.get()) {
    Vec3 e = body->transform().localEulerAngles();
    e.y += dx;
    body->transform().SetLocalEulerAngles(e);
  }
  Vec3 e = transform().localEulerAngles();
  // Angles above 180 are brought below zero so that the clamp works around level: 350 becomes -10,
  // while a raw 350 would be clamped to 85.
  float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
  // Moving the mouse forward looks up, which is a negative (upward) pitch.
  e.x = std::clamp(pitch - dy, -maxPitch, maxPitch);
  // Without a separate body the camera takes the yaw as well.
  if (!body_) e.y += dx;
  transform().SetLocalEulerAngles(e);
}

}  // namespace hush
