#pragma once
// A light that fades from its colour to `secondColor` over `secondsBetween` seconds, then
// starts again from its colour (saw-tooth).

#include "lights/Lerping.h"

namespace hush {

class DualColorSimple : public Lerping {
  HUSH_COMPONENT(DualColorSimple, Lerping)
 public:
  /// The colour it fades to, RGBA.
  Color secondColor{0, 1, 0, 1};
  /// Seconds of one fade at a nominal 60 frames per second; a negative value becomes 0.
  float secondsBetween = 1;

  static void Reflect(TypeBuilder<DualColorSimple>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
