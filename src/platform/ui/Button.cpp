/*
 * Swaps the sprite on the object's UiImage as the pointer goes down and up, and invokes onClick
 * after a release over the button. Pointer releases and direct calls both go through Click, so the
 * same checks cover them.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"

namespace hush {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("normalSprite", &Button::normalSprite)
      .Field("pressedSprite", &Button::pressedSprite)
      .Field("onClick", &Button::onClick)
      .Method("Click", &Button::Click);
}

void Button::Start() {
  ShowSprite(normalSprite);
}

void Button::ShowSprite(const std::string& sprite) {
  if (sprite.empty()) return;
  if (UiImage* img = GetComponent<UiImage>()) img->sprite = sprite;
}

void Button::SetSprites(const std::string& normal, const std::string& pressed) {
  normalSprite = normal;
  pressedSprite = pressed;
  ShowSprite(held() ? pressedSprite : normalSprite);
}

void Button::Click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(const Vec2&) {
  ShowSprite(pressedSprite);
}

void Button::OnPointerUp(const Vec2&, bool over) {
  // Restored before the click, so a sprite set by a callback is not overwritten.
  ShowSprite(normalSprite);
  if (over) Click();
}

}  // namespace hush
