#pragma once
// A button: clicked when a pointer goes down and comes up on it. Shows `pressedSprite` on the
// Image of its object while held (when set) and `normalSprite` otherwise.

#include <string>

#include "platform/reflect/CallbackList.h"
#include "platform/ui/UiInteractive.h"

namespace hush {

class Button : public UiInteractive {
  HUSH_COMPONENT(Button, UiInteractive)
 public:
  /// Pictures of the two looks; empty keeps the Image's own sprite.
  std::string normalSprite;
  std::string pressedSprite;
  /// Called on each click.
  CallbackList onClick;

  static void Reflect(TypeBuilder<Button>& t);

  /// Sets both looks at once (the touch action button's icons).
  void SetSprites(const std::string& normal, const std::string& pressed);
  /// Clicks as a pointer would, when interactable and switched on.
  void Click();

  void Start() override;
  void OnPointerDown(const Vec2& canvasPos) override;
  void OnPointerUp(const Vec2& canvasPos, bool over) override;

 private:
  void ShowSprite(const std::string& sprite);
};

}  // namespace hush
