#pragma once
// The look pad of the touch controls: dragging a finger over it turns `horizontalTarget`
// about its up axis and pitches `verticalTarget`, at a speed per axis in degrees per canvas
// unit.

#include "platform/scene/Object.h"
#include "platform/ui/UiInteractive.h"

namespace hush {

class GameObject;

class TouchPad : public UiInteractive {
  HUSH_COMPONENT(TouchPad, UiInteractive)
 public:
  /// Turned left and right (the player's body) and up and down (its head); may be null.
  Ref<GameObject> horizontalTarget;
  Ref<GameObject> verticalTarget;
  /// Degrees per canvas unit dragged; limit: >= 0.
  float xTouchSensitivity = 0.2f;
  float yTouchSensitivity = 0.2f;
  /// Pitch limits of the vertical target, degrees (down positive).
  float minPitch = -80.0f;
  float maxPitch = 80.0f;

  static void Reflect(TypeBuilder<TouchPad>& t);

  /// Canvas units dragged this frame.
  Vec2 delta() const { return frameDelta_; }

  void Update() override;
  void OnPointerDown(const Vec2& canvasPos) override;
  void OnPointerDrag(const Vec2& canvasPos) override;
  void OnPointerUp(const Vec2& canvasPos, bool over) override;

 private:
  Vec2 last_{0, 0};
  Vec2 pending_{0, 0};
  Vec2 frameDelta_{0, 0};
};

}  // namespace hush
