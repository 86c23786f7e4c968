#pragma once
// Keyboard and gamepad driving of a canvas: the arrow keys, W/A/S/D, the stick or the d-pad
// move the focus to the nearest button in that direction, Tab (Shift+Tab) to the next one
// (previous one) in reading order, Enter, Space or the gamepad's first button press it. Only
// buttons a pointer could press at their centre take the focus, so an overlay (a confirmation)
// keeps it to itself. The focus is shown by moving the `focusFrame` image around the button.

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

class Button;
class RectTransform;
template <typename T>
class TypeBuilder;

class MenuNavigator : public Behaviour {
  HUSH_COMPONENT(MenuNavigator, Behaviour)
 public:
  static void Reflect(TypeBuilder<MenuNavigator>& t);

  /// Buttons are looked for below this object (default: this object).
  Ref<GameObject> root;
  /// An image directly under the canvas (anchors at its bottom-left) drawn around the focused
  /// button; may be none.
  Ref<RectTransform> focusFrame;
  /// Canvas units the frame extends beyond the button.
  float framePadding = 6.0f;
  /// The focused button, or none.
  Ref<Button> focused;

  /// Moves the focus one step: dx/dy in -1..1 (spatial), or `order` +1/-1 (Tab order).
  void Move(int dx, int dy, int order);
  /// Presses the focused button.
  void Press();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Candidate {
    Button* button;
    Vec2 pixels;
  };
  void Collect();
  std::vector<Candidate> candidates_;
  float lastX_ = 0, lastY_ = 0;
  bool shown_ = false;
};

}  // namespace hush
