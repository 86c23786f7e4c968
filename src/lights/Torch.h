#pragma once
// A torch: a quick, shallow shimmer, 0.95 - 0.05 sin(8 t pi).

#include "lights/LightBehavior.h"

namespace hush {

class Torch : public LightBehavior {
  HUSH_COMPONENT(Torch, LightBehavior)
 public:
  void Update() override;
};

}  // namespace hush
