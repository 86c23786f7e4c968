#pragma once
// A police or ambulance light bar: every `timeBetween` seconds the light swaps between its
// colour and `secondColor` and jumps `distanceBetween` along x of its local position and back,
// so the glow seems to come from the two lamps of the bar in turn. With `blink`, each colour
// also pulses at 0.7 - 0.3 sin(t blinkFrequency).

#include "lights/LightBehavior.h"

namespace hush {

class PoliceBehavior : public LightBehavior {
  HUSH_COMPONENT(PoliceBehavior, LightBehavior)
 public:
  /// Seconds between swaps.
  float timeBetween = 0.7f;
  /// The other colour, RGBA.
  Color secondColor{0, 0, 1, 1};
  /// Distance between the two lamps of the bar, along x of the local position, units.
  float distanceBetween = 1;
  /// Pulses each colour.
  bool blink = false;
  /// Angular speed of the pulse, radians per second.
  float blinkFrequency = 45;
  /// Game clock of the next swap.
  float changeOn = 0;
  /// Local position at start.
  Vec3 originalPosition{0, 0, 0};
  /// The other lamp's local position.
  Vec3 secondPosition{0, 0, 0};
  /// The light shows its own colour (not `secondColor`).
  bool isOriginalColor = true;

  static void Reflect(TypeBuilder<PoliceBehavior>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
