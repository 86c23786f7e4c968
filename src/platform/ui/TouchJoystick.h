#pragma once
// The virtual stick of the touch controls: while a finger holds it, the handle follows the
// finger within `movementRange` and the stick reports its axis (-1..1 on x and y) every frame
// through `onMove`. Lifting the finger stops the reports and centres the handle.

#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInteractive.h"
#include "platform/ui/ValueEvent.h"

namespace hush {

class TouchJoystick : public UiInteractive {
  HUSH_COMPONENT(TouchJoystick, UiInteractive)
 public:
  /// Canvas units from the centre at which the axis reaches 1; limit: > 0.
  float movementRange = 60.0f;
  /// The knob that follows the finger (may be null).
  Ref<RectTransform> handle;
  /// Called every frame while held, with (x, y, 0).
  ValueEvent onMove;

  static void Reflect(TypeBuilder<TouchJoystick>& t);

  /// The axis of this frame, zero when not held.
  Vec2 axis() const { return axis_; }

  void Update() override;
  void OnPointerDown(const Vec2& canvasPos) override { OnPointerDrag(canvasPos); }
  void OnPointerDrag(const Vec2& canvasPos) override;
  void OnPointerUp(const Vec2& canvasPos, bool over) override;
  void OnDisable() override;

 private:
  Vec2 axis_{0, 0};
};

}  // namespace hush
