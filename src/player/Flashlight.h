#pragma once
// A torch on a light that now and then flickers: every 10 to 119 s an episode of 0 to 4 s
// in which the intensity jumps between random levels.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class Light;

class Flashlight : public Behaviour {
  HUSH_COMPONENT(Flashlight, Behaviour)
 public:
  static void Reflect(TypeBuilder<Flashlight>& t);

  /// Range of the time between two flicker levels, seconds.
  float MinTime = 0.03f, MaxTime = 0.1f;
  /// Range of the flicker intensity.
  float MinIntensity = 0.0f, MaxIntensity = 2.0f;
  /// Flicker episodes happen.
  bool RandomFlicker = true;
  /// A flicker episode is running.
  bool BlinkOn = false;
  /// The light's authored intensity (captured at start).
  float origInt = 0;
  /// The torch is on.
  bool active = false;

  /// Turns the torch off when on, else on.
  void Switch();
  /// Back to the authored intensity.
  void resetIntensity();

  void Start() override;
  void Update() override;

 private:
  void TurnOn();
  void TurnOff();
  Routine Flicker();

  Ref<Light> light_;
  RoutineHandle flicker_;
  float pause_ = 0;
};

}  // namespace hush
