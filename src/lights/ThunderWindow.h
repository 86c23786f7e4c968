#pragma once
// Lightning seen through a window: dark until `timeBetween` seconds of game clock, then a
// 0.4 s flash of sin(t n pi) with n = amplitude x a random 1..3 flashes, chosen anew for each
// flash; the next flash comes `timeBetween` seconds later.

#include "lights/LightBehavior.h"

namespace hush {

class ThunderWindow : public LightBehavior {
  HUSH_COMPONENT(ThunderWindow, LightBehavior)
 public:
  /// Seconds of darkness between flashes; a negative value becomes 0 at start.
  float timeBetween = 12;
  /// Game clock at which the next flash starts.
  float nextThunder = 0;
  /// Seconds a flash lasts (0.4, set at start).
  float flashTime = 0;
  /// Game clock at which the current flash ends.
  float stopThunder = 0;
  /// Fewest and most flashes, set to 1 and 3 at start.
  int minFlashes = 0;
  int maxFlashes = 0;
  /// Half-waves per second of the current flash.
  int randomValue = 0;
  /// Half-waves per second per flash, set to 3 at start.
  int amplitude = 0;
  /// A new flash count is due.
  bool makeRandom = false;

  static void Reflect(TypeBuilder<ThunderWindow>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
