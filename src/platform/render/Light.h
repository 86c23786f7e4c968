#pragma once
// A light: point, spot (a cone along the object's forward axis) or directional. Each lit
// object takes its nearest few lights (4 at quality 0 and 1, 8 above).

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

enum class LightType : int { Point = 0, Spot = 1, Directional = 2 };

class Light : public Behaviour {
  HUSH_COMPONENT(Light, Behaviour)
 public:
  /// "point", "spot" or "directional" in scene files.
  LightType lightType = LightType::Point;
  Color color{1, 1, 1, 1};
  /// Multiplies the colour; limit: >= 0.
  float intensity = 1.0f;
  /// Reach of point and spot lights, world units; limit: > 0.
  float range = 10.0f;
  /// Full cone angle of a spot light, degrees; limit: 1..179.
  float spotAngle = 30.0f;
  /// A spot light that casts shadows at quality 3 and 4 (the torch).
  bool shadows = false;

  static void Reflect(TypeBuilder<Light>& t);

  /// Seconds between the points a light's shown colour passes through with flashing reduced:
  /// it can turn from brightening to darkening at most once per step, so no light flashes
  /// more than 2.5 times in a second.
  static constexpr float kFlashStep = 0.2f;
  /// What the renderer draws: colour x intensity, or with `reduceFlashing` that value taken
  /// every kFlashStep seconds and blended across the step. Moved on once a frame.
  void AdvanceShown(float dt, bool reduceFlashing);
  const Vec3& shown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 shown_{0}, from_{0}, to_{0};
  float stepTime_ = 0;
  bool shownStarted_ = false;
};

}  // namespace hush
