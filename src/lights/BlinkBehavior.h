#pragma once
// A signal lamp: every `frequency` seconds it either switches between full colour and
// `minimumValue` (OnOff) or between its colour and `secondColor` (ColorChange).

#include "lights/LightBehavior.h"

namespace hush {

class BlinkBehavior : public LightBehavior {
  HUSH_COMPONENT(BlinkBehavior, LightBehavior)
 public:
  /// How the lamp blinks; 0 and 1 in scene files.
  enum typeList : int { OnOff = 0, ColorChange = 1 };
  typeList currentType = OnOff;
  /// Authored, not used by the behaviour.
  int blinks = 2;
  /// Starts at full colour; off: at originalColor x minimumValue.
  bool startBright = true;
  /// Seconds between changes; clamped into 0..100 every frame.
  float frequency = 1;
  /// Factor of the dark phase (OnOff).
  float minimumValue = 0;
  /// The other colour (ColorChange), RGBA.
  Color secondColor{1, 0, 0, 1};
  /// Game clock of the next change.
  float changeOn = 0;

  static void Reflect(TypeBuilder<BlinkBehavior>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
