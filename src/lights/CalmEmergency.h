#pragma once
// A calm emergency lamp: once a second it dips and recovers, 0.7 - 0.3 sin(t pi) over the
// fraction of the second.

#include "lights/LightBehavior.h"

namespace hush {

class CalmEmergency : public LightBehavior {
  HUSH_COMPONENT(CalmEmergency, LightBehavior)
 public:
  void Update() override;
};

}  // namespace hush
