#pragma once
// The scene's darkness: ambient light, fog and the baked light maps. The first active
// RenderSettings in the loaded scenes applies; without one the ambient is near black and
// there is no fog.

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings : public Component {
  HUSH_COMPONENT(RenderSettings, Component)
 public:
  /// Light every surface receives, RGB.
  Color ambientLight{0.03f, 0.03f, 0.035f, 1};
  bool fog = false;
  Color fogColor{0.02f, 0.02f, 0.025f, 1};
  /// 1 linear, 2 exponential, 3 exponential squared.
  FogMode fogMode = FogMode::ExponentialSquared;
  /// Per world unit, for the exponential modes; limit: >= 0.
  float fogDensity = 0.08f;
  /// World units from the camera, for the linear mode.
  float fogStartDistance = 2.0f;
  float fogEndDistance = 25.0f;
  /// Baked light maps by index (pictures: "generated:NAME" or PNG paths).
  std::vector<std::string> lightmaps;

  static void Reflect(TypeBuilder<RenderSettings>& t);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush
