/*
 * Applies the shared alpha fades to the sprite on the same object. Awake finds the sprite,
 * remembers its colour and starts the fades its flags ask for; SetAlpha then writes that colour
 * back with a new alpha.
 */
#include "menus/FadeTo.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"

namespace hush {

void FadeTo::Reflect(TypeBuilder<FadeTo>& t) {
  t.Field("minAlpha", &FadeTo::minAlpha)
      .Field("maxAlpha", &FadeTo::maxAlpha)
      .Field("time", &FadeTo::time)
      .Field("spriteRen", &FadeTo::spriteRen)
      .Field("origCol", &FadeTo::origCol)
      .Field("_autoLoop", &FadeTo::autoLoop_)
      .Field("_fadeInOnStart", &FadeTo::fadeInOnStart_)
      .Field("_fadeOutOnStart", &FadeTo::fadeOutOnStart_)
      .Field("_busy", &FadeTo::busy_)
      .Plays<SpriteFadeRole>();
  t.Method("setMaxAlpha", &FadeTo::setMaxAlpha)
      .Method("setMinAlpha", &FadeTo::setMinAlpha)
      .Method("FadeToAlpha", &FadeTo::FadeToAlpha)
      .Method("SetAlpha", &FadeTo::SetAlpha)
      .Method("AutoLoop", &FadeTo::AutoLoop);
}

void FadeTo::Awake() {
  spriteRen = GetComponent<SpriteRenderer>();
  // Must come before the fades start, since SetAlpha takes red, green and blue from origCol and
  // would otherwise tint the sprite.
  if (SpriteRenderer* s = spriteRen.get()) origCol = s->color;
  if (autoLoop_) StartRoutine(AutoLoop());
  if (fadeInOnStart_) setMaxAlpha();
  // With both start flags set, this fade stops the one just begun, so the sprite fades out.
  if (fadeOutOnStart_) setMinAlpha();
}

float FadeTo::CurrentAlpha() {
  const SpriteRenderer* s = spriteRen.get();
  return s ? s->color.w : origCol.w;
}

void FadeTo::SetAlpha(float aValue) {
  if (SpriteRenderer* s = spriteRen.get())
    s->color = Color(origCol.x, origCol.y, origCol.z, aValue);
}

}  // namespace hush
