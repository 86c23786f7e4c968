#pragma once
// A fluorescent tube that fails now and then: each frame it may start a flicker (chance
// `chanceToFlicker`) lasting `minFlickerTime`..`maxFlickerTime` seconds, during which the
// factor is max(minimumValue, -sin(t frequency)); the flicker ends on a level `currentStay`
// chooses. With `restrict`, a quiet spell of `restrictValue` seconds follows each flicker.
// The colour is written only while flickering.

#include "lights/LightBehavior.h"

namespace hush {

class FlickerBehavior : public LightBehavior {
  HUSH_COMPONENT(FlickerBehavior, LightBehavior)
 public:
  /// Where a flicker ends; 0, 1, 2 in scene files.
  enum stayList : int { StayDark = 0, StayBright = 1, Randomize = 2 };
  stayList currentStay = StayDark;
  /// Angular speed of the flicker's sine, radians per second.
  float frequency = 28;
  /// Lowest factor during a flicker, and the dark level it ends on.
  float minimumValue = 0;
  /// Chance per frame that a flicker starts, 0..1.
  float chanceToFlicker = 0.1f;
  /// Longest flicker, seconds.
  float maxFlickerTime = 1;
  /// Keeps a quiet spell after each flicker (and at start).
  bool restrict = false;
  /// Seconds of the quiet spell.
  float restrictValue = 1;
  /// Last draw, 0..1.
  float randomValue = 0;
  /// A flicker is under way.
  bool flickering = false;
  /// Shortest flicker, seconds.
  float minFlickerTime = 0.001f;
  /// Game clock at which the current flicker ends.
  float stopFlickering = 0;
  /// Authored, not used by the behaviour.
  float newTimeValue = 0;
  /// Game clock at which the quiet spell ends.
  float stopRestrict = 0;

  static void Reflect(TypeBuilder<FlickerBehavior>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
