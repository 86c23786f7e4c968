#pragma once
// The reticle's look: idle, negative (refused, or an enemy targeted) or positive, easing its
// colour and size towards the look's target every frame and swapping the picture.

#include <string>

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/ReticleSpriteRole.h"

namespace hush {

class SpriteRenderer;

class ReticleSprite : public Behaviour, public ReticleSpriteRole {
  HUSH_COMPONENT(ReticleSprite, Behaviour)
 public:
  static void Reflect(TypeBuilder<ReticleSprite>& t);

  /// The reticle sprite.
  Ref<SpriteRenderer> Renderer_;
  /// Easing factor per second for colour and scale.
  float speed_ = 8.0f;
  /// Target scale of the positive and negative looks.
  Vec3 ActiveReticleScale_{0.02f, 0.02f, 0.02f};
  Color PositiveColor_{1, 1, 1, 1};
  Color NegativeColor_{1, 0, 0, 1};
  /// The sprite's colour at creation.
  Color IdleColor_{1, 1, 1, 1};
  /// Target of FadeOut.
  Color HideColor_{0, 0, 0, 0};
  /// Local scale at creation.
  Vec3 IdleScale_{1, 1, 1};
  Color TargetColor_{1, 1, 1, 1};
  Vec3 TargetScale_{1, 1, 1};
  /// 0 idle, 1 negative, 2 positive.
  int Status_ = 0;
  /// Pictures of the idle look and of the two active looks ("generated:NAME" or a PNG path).
  std::string IdleSprite_, ActiveSprite_;
  /// The running idle-image swap.
  RoutineHandle SetIdleSpriteRoutine_;

  void PositiveReticle();
  void NegativeReticle();
  void IdleReticle();
  /// Renderer on.
  void ShowReticle();
  /// Renderer off when `force` or while the look is idle.
  void HideReticle(bool force);
  /// Eases towards fully transparent.
  void FadeOut();
  /// The headset pause menu runs the game at a time scale of 1e-6: speed times 1e6.
  void ModReticleVRPause();
  void ModReticleVRNormal();

  float speed() const override { return speed_; }
  void SetSpeed(float s) override { speed_ = s; }

  void Awake() override;
  void Update() override;

 private:
  void Active(int status, const Color& color);
  Routine SetIdleSprite();
};

}  // namespace hush
