#pragma once
// A tube about to die: each second opens with a tenth of a second of wild flicker (a factor
// anywhere in -1..1 every frame), then holds full or `minimumValue` until the next second.

#include "lights/LightBehavior.h"

namespace hush {

class HorrorFlicker : public LightBehavior {
  HUSH_COMPONENT(HorrorFlicker, LightBehavior)
 public:
  /// The dim level held after a flicker; clamped into 0..1 at start.
  float minimumValue = 0.6f;
  /// Set during the wild tenth, cleared once the held level is chosen.
  bool change = false;

  static void Reflect(TypeBuilder<HorrorFlicker>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
