/*
 * Runs an endless flicker on one sprite. Start stores the sprite's colour and launches the
 * routine, which alternates a random pause at that colour with a random short spell at a random
 * alpha.
 */
#include "world/FlickerSprite.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void FlickerSprite::Reflect(TypeBuilder<FlickerSprite>& t) {
  t.Field("_spriteRen", &FlickerSprite::spriteRen_)
      .Field("OriginalColor", &FlickerSprite::OriginalColor)
      .Field("_minBrightness", &FlickerSprite::minBrightness_)
      .Field("_maxBrightness", &FlickerSprite::maxBrightness_)
      .Field("_minPauseTime", &FlickerSprite::minPauseTime_)
      .Field("_maxPauseTime", &FlickerSprite::maxPauseTime_)
      .Field("_minFlickerDuration", &FlickerSprite::minFlickerDuration_)
      .Field("_maxFlickerDuration", &FlickerSprite::maxFlickerDuration_);
}

void FlickerSprite::Start() {
  if (!spriteRen_) return;
  OriginalColor = spriteRen_->color;
  StartRoutine(Flicker());
}

Routine FlickerSprite::Flicker() {
  Random& rng = engine().random();
  for (;;) {
    co_await Wait(rng.Range(minPauseTime_, maxPauseTime_));
    if (!spriteRen_) co_return;
    // Red, green and blue come from the stored colour and not from the sprite, so nothing drifts
    // from one flicker to the next.
    spriteRen_->color = Color(Vec3(OriginalColor), rng.Range(minBrightness_, maxBrightness_));
    co_await Wait(rng.Range(minFlickerDuration_, maxFlickerDuration_));
    // The sprite may have gone during the wait, so it is tested again before being written.
    if (!spriteRen_) co_return;
    spriteRen_->color = OriginalColor;
    co_await NextFrame();
  }
}

}  // namespace hush
