#pragma once
// Base of the open fires: `calmTime` seconds of a calm flame, then `intenseTime` seconds of
// an intense one, over and over. Both flames are base - amplitude x sin(8 t pi - 1.5); the
// derived fire gives the constants.

#include "lights/LightBehavior.h"

namespace hush {

/// One flame of a fire: factor = base - amplitude x sin(8 t pi - 1.5).
struct FlameShape {
  float base;
  float amplitude;
};

class CyclingFire : public LightBehavior {
  HUSH_COMPONENT(CyclingFire, LightBehavior)
 public:
  /// Seconds of calm flame per cycle; 0 or less becomes 1 at start.
  int calmTime = 5;
  /// Seconds of intense flame per cycle; 0 or less becomes 1 at start.
  int intenseTime = 3;
  /// Game clock at which the intense flame begins.
  float changeFireOn = 0;
  /// Game clock at which the next cycle is scheduled.
  float stopChangeFireOn = 0;

  static void Reflect(TypeBuilder<CyclingFire>& t);

  void Start() override;
  void Update() override;

 protected:
  CyclingFire(FlameShape calm, FlameShape intense) : calm_(calm), intense_(intense) {}

 private:
  FlameShape calm_, intense_;
};

}  // namespace hush
