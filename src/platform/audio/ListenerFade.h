#pragma once
// The fade of the whole game's sound (the audio listener's volume): in as a menu opens or a
// level starts, out as a level loads or the game ends.

#include "platform/routine/Routine.h"

namespace hush {

class Engine;

class ListenerFade {
 public:
  /// Moves the listener volume from where it is to `target` (0..1) over `seconds` of game
  /// time, one step a frame after the first, and ends on exactly `target`; a zero or
  /// negative time jumps there after one frame. Run it on a component of `engine`.
  static Routine Run(Engine& engine, float target, float seconds);
};

}  // namespace hush
