#pragma once
// A light that glides from its place to `targetLocation` over `secondsBetween` seconds, then
// jumps back and starts again.

#include "lights/Lerping.h"

namespace hush {

class MoveOneWay : public Lerping {
  HUSH_COMPONENT(MoveOneWay, Lerping)
 public:
  /// The object whose world position at start is the other end.
  Ref<GameObject> targetLocation;
  /// Seconds of one glide at a nominal 60 frames per second; a negative value becomes 0.
  float secondsBetween = 1;

  static void Reflect(TypeBuilder<MoveOneWay>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
