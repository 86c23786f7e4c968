/*
 * Replays a growing, fading ring from two sides that share the sprite and the scale. A routine
 * restores the starting look at each interval, and the frame update eases from there toward the
 * target scale and zero alpha. The starting look is captured once, before the routine begins.
 */
#include "world/Circles.h"

#include <algorithm>

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void Circles::Reflect(TypeBuilder<Circles>& t) {
  t.Field("_Range", &Circles::Range_)
      .Field("_Speed", &Circles::Speed_)
      .Field("_TargetScale", &Circles::TargetScale_)
      .Field("_MaxScale", &Circles::MaxScale_)
      .Field("_OrigScale", &Circles::OrigScale_)
      .Field("_OrigCol", &Circles::OrigCol_)
      .Field("spriteRen", &Circles::spriteRen)
      .Field("Latency", &Circles::Latency)
      .Field("Timer", &Circles::Timer)
      .Field("_Active", &Circles::Active_);
  t.Method("ResetCircle", &Circles::ResetCircle);
}

void Circles::Start() {
  OrigScale_ = transform().localScale();
  TargetScale_ = OrigScale_ + Vec3(Range_);
  MaxScale_ = TargetScale_;
  spriteRen = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* s = spriteRen.get()) {
    // The colour must be saved before its alpha is cleared, or every ring would restart invisible.
    // The cleared alpha hides the sprite until the first reset.
    OrigCol_ = s->color;
    s->color.w = 0.0f;
  }
  StartRoutine(Schedule());
}

Routine Circles::Schedule() {
  if (Latency > 0) co_await Wait(Latency);
  for (;;) {
    ResetCircle();
    // A zero or negative interval would restart every frame: at least one frame apart.
    if (Timer > 0) {
      co_await Wait(Timer);
    } else {
      co_await NextFrame();
    }
  }
}

void Circles::ResetCircle() {
  Active_ = true;
  transform().SetLocalScale(OrigScale_);
  if (SpriteRenderer* s = spriteRen.get()) s->color = OrigCol_;
}

void Circles::Update() {
  if (!Active_) return;
  // Each step covers a share of what remains: at speed 0.8 a half-second frame gives 0.4, taking
  // alpha from 1 to 0.6, then 0.36. The cap at 1 stops a long frame from overshooting.
  const float k = std::min(1.0f, engine().clock().deltaTime() * Speed_);
  transform().SetLocalScale(glm::mix(transform().localScale(), TargetScale_, k));
  if (SpriteRenderer* s = spriteRen.get()) s->color.w = glm::mix(s->color.w, 0.0f, k);
}

}  // namespace hush
