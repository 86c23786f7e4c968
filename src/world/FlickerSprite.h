#pragma once
// A sprite whose brightness (alpha) drops to a random value for a short random time, at
// random pauses.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class SpriteRenderer;

class FlickerSprite : public Behaviour {
  HUSH_COMPONENT(FlickerSprite, Behaviour)
 public:
  static void Reflect(TypeBuilder<FlickerSprite>& t);

  /// The sprite, set in the scene.
  Ref<SpriteRenderer> spriteRen_;
  /// Its colour at start, restored after each flicker.
  Color OriginalColor{1, 1, 1, 1};
  /// Alpha during a flicker, drawn in [min, max] (0..1).
  float minBrightness_ = 0.0f;
  float maxBrightness_ = 1.0f;
  /// Seconds between flickers and of one flicker, drawn in [min, max].
  float minPauseTime_ = 0.3f;
  float maxPauseTime_ = 3.0f;
  float minFlickerDuration_ = 0.1f;
  float maxFlickerDuration_ = 0.5f;

  void Start() override;

 private:
  Routine Flicker();
};

}  // namespace hush
