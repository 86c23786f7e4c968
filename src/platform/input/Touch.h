#pragma once
// One finger on the screen, as the input system reports it for a frame.

#include "platform/base/Math.h"

namespace hush {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Small id, stable while the finger stays down (0 for the first finger).
  int fingerId = 0;
  /// Pixels, origin at the bottom-left of the screen.
  Vec2 position{0, 0};
  /// Pixels moved since the previous frame.
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace hush
