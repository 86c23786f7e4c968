#pragma once
// A button of the touch controls that reports press and release (run, action), showing
// `pressedSprite` on its Image while held.

#include <string>

#include "platform/reflect/CallbackList.h"
#include "platform/ui/UiInteractive.h"

namespace hush {

class TouchButton : public UiInteractive {
  HUSH_COMPONENT(TouchButton, UiInteractive)
 public:
  std::string normalSprite;
  std::string pressedSprite;
  /// Called when a finger goes down on it, and when that finger lifts (wherever it is).
  CallbackList onPress;
  CallbackList onRelease;

  static void Reflect(TypeBuilder<TouchButton>& t);

  /// Held by a finger now.
  bool pressed() const { return pressed_; }

  void Start() override;
  void OnPointerDown(const Vec2& canvasPos) override;
  void OnPointerUp(const Vec2& canvasPos, bool over) override;
  void OnDisable() override;

 private:
  void ShowSprite(const std::string& s);
  bool pressed_ = false;
};

}  // namespace hush
