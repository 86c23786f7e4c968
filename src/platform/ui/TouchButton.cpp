/*
 * Turns a pointer's press and lift into onPress and onRelease calls and swaps the sprite. pressed_
 * pairs them: a release is reported only after an accepted press, and once.
 */
#include "platform/ui/TouchButton.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"

namespace hush {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
  t.Field("normalSprite", &TouchButton::normalSprite)
      .Field("pressedSprite", &TouchButton::pressedSprite)
      .Field("onPress", &TouchButton::onPress)
      .Field("onRelease", &TouchButton::onRelease);
}

void TouchButton::Start() {
  ShowSprite(normalSprite);
}

void TouchButton::ShowSprite(const std::string& s) {
  // An empty name leaves the image's current sprite in place.
  if (s.empty()) return;
  if (UiImage* img = GetComponent<UiImage>()) img->sprite = s;
}

void TouchButton::OnPointerDown(const Vec2&) {
  if (!interactable) return;
  pressed_ = true;
  ShowSprite(pressedSprite);
  onPress.Invoke();
}

void TouchButton::OnPointerUp(const Vec2&, bool) {
  if (!pressed_) return;
  // Cleared before the callbacks, so a lift that follows OnDisable finds nothing to release.
  pressed_ = false;
  ShowSprite(normalSprite);
  onRelease.Invoke();
}

// A control switched off while held lets go, so a run never sticks.
void TouchButton::OnDisable() {
  OnPointerUp(Vec2(0), false);
}

}  // namespace hush
