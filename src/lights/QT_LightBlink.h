#pragma once
// A light that jumps to a random intensity after random pauses: `MinTime`..`MaxTime`
// seconds, `MinIntensity`..`MaxIntensity`. Works on the light's intensity, not its colour.

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;
class Light;

class QT_LightBlink : public Behaviour {
  HUSH_COMPONENT(QT_LightBlink, Behaviour)
 public:
  /// Shortest pause, seconds.
  float MinTime = 0;
  /// Longest pause, seconds.
  float MaxTime = 0.005f;
  /// Lowest intensity drawn.
  float MinIntensity = 0;
  /// Highest intensity drawn.
  float MaxIntensity = 4;
  /// Blinks; off: the light keeps its last intensity.
  bool BlinkOn = true;
  /// Seconds left of the current pause.
  float pauseTime = 0;

  static void Reflect(TypeBuilder<QT_LightBlink>& t);

  void Awake() override;
  void Update() override;

 private:
  Ref<Light> light_;
};

}  // namespace hush
