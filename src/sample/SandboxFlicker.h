#pragma once
// Makes the Light on its object flicker like a failing bulb: mostly steady with short dips,
// and now and then a longer dropout. For the sandbox room only.

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;
class Light;

class SandboxFlicker : public Behaviour {
  HUSH_COMPONENT(SandboxFlicker, Behaviour)
 public:
  /// Intensity when the bulb burns steadily.
  float baseIntensity = 1.5f;
  /// Dips per second on average; limit: >= 0.
  float dipsPerSecond = 1.5f;

  static void Reflect(TypeBuilder<SandboxFlicker>& t);

  void Update() override;

 private:
  float timer_ = 0;
  float dim_ = 1;
};

}  // namespace hush
