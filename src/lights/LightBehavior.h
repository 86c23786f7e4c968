#pragma once
// Base of the animated lights: remembers the light's colour at creation and sets it to that
// colour times a brightness factor (all four channels, alpha included). Effects read the game
// clock every frame and draw every random number from the engine's seeded generator, so a run
// with the same seed lights the same way.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;
class Light;
class Random;

/// pi as the light formulas use it.
inline constexpr float kLightPi = 3.1415927f;

class LightBehavior : public Behaviour {
  HUSH_COMPONENT(LightBehavior, Behaviour)
 public:
  /// The light source on the same object (null: the effect writes no light).
  Ref<Light> thisLight;
  /// Colour of the light at creation, RGBA.
  Color originalColor{1, 1, 1, 1};
  /// Game clock, seconds (scaled by the time scale), refreshed by the effect every frame.
  float timePassed = 0;
  /// Brightness factor last computed; 1 at creation.
  float changeValue = 1;

  static void Reflect(TypeBuilder<LightBehavior>& t);

  Light* ThisLight() const;
  const Color& OriginalColor() const { return originalColor; }
  float TimePassed() const { return timePassed; }
  void SetTimePassed(float t) { timePassed = t; }
  float ChangeValue() const { return changeValue; }
  void SetChangeValue(float f) { changeValue = f; }

  void Awake() override;

 protected:
  /// Sets timePassed to the game clock and returns it.
  float ReadClock();
  /// Stores `f` as changeValue and sets the light to originalColor x f.
  void ApplyFactor(float f);
  /// Sets the light's colour; skipped without a light.
  void SetLightColor(const Color& c);
  Random& rng() const;
};

}  // namespace hush
