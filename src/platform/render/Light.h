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

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush
