#pragma once
// A fire that leaps higher than Fire: calm 0.95 - 0.05 sin, intense 0.92 - 0.08 sin.

#include "lights/CyclingFire.h"

namespace hush {

class VolatileFire : public CyclingFire {
  HUSH_COMPONENT(VolatileFire, CyclingFire)
 public:
  VolatileFire() : CyclingFire({0.95f, 0.05f}, {0.92f, 0.08f}) {}
};

}  // namespace hush
