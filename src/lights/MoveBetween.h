#pragma once
// A light that glides to `targetLocation` and back (ping-pong), `secondsBetween` seconds
// each way.

#include "lights/Lerping.h"

namespace hush {

class MoveBetween : public Lerping {
  HUSH_COMPONENT(MoveBetween, Lerping)
 public:
  /// The object whose world position at start is the other end.
  Ref<GameObject> targetLocation;
  /// Seconds of one glide at a nominal 60 frames per second; a negative value becomes 0.
  float secondsBetween = 1;

  static void Reflect(TypeBuilder<MoveBetween>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
