/*
 * Keeps a target colour and scale for the current look and lets Update ease the renderer towards
 * them. The look methods only set targets, status and picture, so a change shows over the
 * following frames. Going idle also starts a routine that swaps the picture once the sprite has
 * shrunk, and an active look cancels it.
 */
#include "interaction/ReticleSprite.h"

#include <algorithm>

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void ReticleSprite::Reflect(TypeBuilder<ReticleSprite>& t) {
  t.Field("_Renderer", &ReticleSprite::Renderer_)
      .Field("speed", &ReticleSprite::speed_)
      .Field("_ActiveReticleScale", &ReticleSprite::ActiveReticleScale_)
      .Field("_PositiveColor", &ReticleSprite::PositiveColor_)
      .Field("_NegativeColor", &ReticleSprite::NegativeColor_)
      .Field("_IdleColor", &ReticleSprite::IdleColor_)
      .Field("_HideColor", &ReticleSprite::HideColor_)
      .Field("_IdleScale", &ReticleSprite::IdleScale_)
      .Field("_TargetColor", &ReticleSprite::TargetColor_)
      .Field("_TargetScale", &ReticleSprite::TargetScale_)
      .Field("_Status", &ReticleSprite::Status_)
      .Field("_IdleSprite", &ReticleSprite::IdleSprite_)
      .Field("_ActiveSprite", &ReticleSprite::ActiveSprite_)
      .Plays<ReticleSpriteRole>();
  t.Method("PositiveReticle", &ReticleSprite::PositiveReticle)
      .Method("NegativeReticle", &ReticleSprite::NegativeReticle)
      .Method("IdleReticle", &ReticleSprite::IdleReticle)
      .Method("ShowReticle", &ReticleSprite::ShowReticle)
      .Method("HideReticle", &ReticleSprite::HideReticle)
      .Method("FadeOut", &ReticleSprite::FadeOut);
}

void ReticleSprite::Awake() {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  Renderer_ = r;
  // The idle values must be taken before IdleReticle below, which copies them into the targets.
  if (r) IdleColor_ = TargetColor_ = r->color;
  IdleScale_ = TargetScale_ = transform().localScale();
  IdleReticle();
}

void ReticleSprite::Update() {
  SpriteRenderer* r = Renderer_.get();
  // A disabled renderer freezes the easing, and with it the shrinking that SetIdleSprite waits
  // for.
  if (!r || !r->enabled()) return;
  // At speed 8 and a frame of 0.02 s, 16 percent of the remaining difference is covered. The clamp
  // keeps a long frame from overshooting the target.
  const float k = std::clamp(engine().clock().deltaTime() * speed_, 0.0f, 1.0f);
  if (r->color != TargetColor_) r->color += (TargetColor_ - r->color) * k;
  const Vec3 s = transform().localScale();
  if (s != TargetScale_) transform().SetLocalScale(s + (TargetScale_ - s) * k);
}

void ReticleSprite::Active(int status, const Color& color) {
  Status_ = status;
  TargetColor_ = color;
  TargetScale_ = ActiveReticleScale_;
  // A pending idle swap would otherwise replace the active picture a moment later.
  StopRoutine(SetIdleSpriteRoutine_);
  if (SpriteRenderer* r = Renderer_.get(); r && !ActiveSprite_.empty()) r->sprite = ActiveSprite_;
}

void ReticleSprite::PositiveReticle() {
  Active(2, PositiveColor_);
}
void ReticleSprite::NegativeReticle() {
  Active(1, NegativeColor_);
}

void ReticleSprite::IdleReticle() {
  Status_ = 0;
  TargetColor_ = IdleColor_;
  TargetScale_ = IdleScale_;
  StopRoutine(SetIdleSpriteRoutine_);
  // On an inactive object only the targets change, and the picture stays as it is.
  if (gameObject().activeInHierarchy()) SetIdleSpriteRoutine_ = StartRoutine(SetIdleSprite());
}

Routine ReticleSprite::SetIdleSprite() {
  // The active picture stays until the sprite has shrunk back, so the swap is not seen.
  while (transform().localScale().x > IdleScale_.x + 0.004f) co_await NextFrame();
  if (SpriteRenderer* r = Renderer_.get(); r && !IdleSprite_.empty()) r->sprite = IdleSprite_;
}

void ReticleSprite::ShowReticle() {
  if (SpriteRenderer* r = Renderer_.get()) r->SetEnabled(true);
}

void ReticleSprite::HideReticle(bool force) {
  // A negative or positive look stays visible unless the caller forces it off.
  if (SpriteRenderer* r = Renderer_.get(); r && (force || Status_ == 0)) r->SetEnabled(false);
}

void ReticleSprite::FadeOut() {
  // Status_ is left alone, and the next change of look replaces this target.
  TargetColor_ = HideColor_;
}
void ReticleSprite::ModReticleVRPause() {
  // Must be paired with ModReticleVRNormal: the factor is applied to the current speed, so a
  // second call in a row would multiply it again.
  speed_ *= 1000000.0f;
}
void ReticleSprite::ModReticleVRNormal() {
  speed_ /= 1000000.0f;
}

}  // namespace hush
