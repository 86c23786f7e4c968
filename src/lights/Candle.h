#pragma once
// A candle: a slow, shallow swell, 0.96 - 0.04 sin(t pi).

#include "lights/LightBehavior.h"

namespace hush {

class Candle : public LightBehavior {
  HUSH_COMPONENT(Candle, LightBehavior)
 public:
  void Update() override;
};

}  // namespace hush
