#pragma once
// A light that fades from its colour to `secondColor` and back (ping-pong), `secondsBetween`
// seconds each way.

#include "lights/Lerping.h"

namespace hush {

class DualColor : public Lerping {
  HUSH_COMPONENT(DualColor, Lerping)
 public:
  /// The colour it fades to, RGBA.
  Color secondColor{0, 1, 0, 1};
  /// Seconds of one fade at a nominal 60 frames per second; a negative value becomes 0.
  float secondsBetween = 1;

  static void Reflect(TypeBuilder<DualColor>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
