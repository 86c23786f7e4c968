#pragma once
// A warning lamp: toggles between full colour and `minimumValue` every `timeBetween` seconds.

#include "lights/LightBehavior.h"

namespace hush {

class Blink : public LightBehavior {
  HUSH_COMPONENT(Blink, LightBehavior)
 public:
  /// Factor of the dark phase.
  float minimumValue = 0;
  /// Seconds per phase; a negative value becomes 0 at start.
  float timeBetween = 1;
  /// Starts bright; off: starts at `minimumValue`.
  bool startBright = true;
  /// Game clock of the next toggle.
  float changeLight = 0;

  static void Reflect(TypeBuilder<Blink>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
