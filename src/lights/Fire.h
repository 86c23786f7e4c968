#pragma once
// A hearth or campfire: a calm flame (0.97 - 0.03 sin) with stretches of an intense one (0.93 -
// 0.07 sin).

#include "lights/CyclingFire.h"

namespace hush {

class Fire : public CyclingFire {
  HUSH_COMPONENT(Fire, CyclingFire)
 public:
  Fire() : CyclingFire({0.97f, 0.03f}, {0.93f, 0.07f}) {}
};

}  // namespace hush
