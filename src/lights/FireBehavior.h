#pragma once
// A configurable fire: factor (1 - i) - i x sin(8 t f pi - 1.5) for an intensity i and a
// frequency f, with an optional second mode (switched on a timetable or at random), gusts
// of wind that strengthen single frames, and a light that wanders around its spot.

#include "lights/LightBehavior.h"

namespace hush {

class FireBehavior : public LightBehavior {
  HUSH_COMPONENT(FireBehavior, LightBehavior)
 public:
  /// Flame depth of mode 1; clamped into 0.01..0.1 every frame.
  float fireIntensity = 0.01f;
  /// Flame speed of mode 1; clamped into 0.01..1 every frame.
  float frequency = 0.01f;
  /// Authored, not used by the behaviour.
  bool changeRange = false;
  /// Authored, not used by the behaviour.
  float rangeIntensity = 1;
  /// Authored, not used by the behaviour.
  float rangeFrequency = 0.01f;
  /// Alternates between mode 1 and the dual mode.
  bool dualMode = false;
  /// Flame depth of the dual mode.
  float dualFireIntensity = 0.01f;
  /// Flame speed of the dual mode.
  float dualFrequency = 0.01f;
  /// Switches modes at random (chance `chanceOfSwitch` every `changeFrequency` seconds)
  /// instead of on the `mode1Time` / `mode2Time` timetable.
  bool randomDual = false;
  /// Seconds in mode 1 per timetable cycle.
  float mode1Time = 1;
  /// Seconds in the dual mode per timetable cycle.
  float mode2Time = 1;
  /// Chance of a switch at each random check, 0..1.
  float chanceOfSwitch = 0.5f;
  /// Seconds between random checks.
  float changeFrequency = 1;
  /// Gusts of wind.
  bool windSimulation = false;
  /// Chance per frame of a gust; clamped into 0.01..0.1 every frame.
  float windFrequency = 0.01f;
  /// A gust multiplies the flame depth by this; clamped into 1.01..2.3 every frame.
  float windStrength = 1.01f;
  /// The light wanders around its spot.
  bool moveAround = false;
  /// Widest wander on x and z, units; clamped into 0.01..0.25 every frame.
  float moveDistance = 0.01f;
  /// 1 - this frame's flame depth.
  float remainder = 0;
  /// Last draw, 0..1.
  float randomValue = 0;
  /// Local position at start.
  Vec3 originalPosition{0, 0, 0};
  /// This frame's flame depth.
  float lightChangeIntensity = 0;
  /// Mode 1 (not the dual mode) is on.
  bool mode1 = true;
  /// t x the frequency in use.
  float newTimeValue = 0;
  /// Game clock of the next mode check (random) or of the switch to the dual mode.
  float changeOn = 0;
  /// Game clock of the switch back to mode 1 (timetable).
  float goBackOn = 0;

  static void Reflect(TypeBuilder<FireBehavior>& t);

  void Start() override;
  void Update() override;

 private:
  void UpdateMode(float t);
  /// A random offset in -moveDistance..moveDistance.
  float Wander();
};

}  // namespace hush
