#pragma once
// A bad contact: every frame a draw r in 0..99 decides; the light dims to `minimumValue` when
// `flickerFrequency` is below r, else it burns at full colour. So 100 never dims and 0 dims
// 99 frames in 100.

#include "lights/LightBehavior.h"

namespace hush {

class Flicker : public LightBehavior {
  HUSH_COMPONENT(Flicker, LightBehavior)
 public:
  /// Factor of a dimmed frame; clamped into 0..1 at start.
  float minimumValue = 0.5f;
  /// Per-100 chance of a full frame; clamped into 0..100 at start.
  int flickerFrequency = 15;
  /// This frame's draw, 0..99.
  int randomValue = 0;

  static void Reflect(TypeBuilder<Flicker>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
