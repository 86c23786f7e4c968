#pragma once
// An intense emergency lamp: once a second it goes fully dark and back, 1 - sin(t pi) over
// the fraction of the second.

#include "lights/LightBehavior.h"

namespace hush {

class IntenseEmergency : public LightBehavior {
  HUSH_COMPONENT(IntenseEmergency, LightBehavior)
 public:
  void Update() override;
};

}  // namespace hush
